// The menu and a match's start in the browser look as they do on the desktop: the page at a
// phone's viewport (915 x 412 CSS pixels at 2.625, 2402 x 1082 pixels) against the desktop
// build's screenshots of the same scenes at that size (SDL's offscreen driver, Mesa's software
// GL). Pictures of two renderers and two clocks are never identical: they must agree within a
// tolerance, measured on the colours of every pixel.
//
//   node pictures.mjs SITE_DIR DESKTOP_NETCORD OUT_DIR
import http from "node:http";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import puppeteer from "puppeteer-core";

const [siteArg, desktop, out] = process.argv.slice(2);
const site = path.resolve(siteArg);
fs.mkdirSync(out, { recursive: true });
const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
                ".data": "application/octet-stream" };
const server = http.createServer((req, res) => {
  const name = path.join(site, decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/$/, "/index.html"));
  if (!name.startsWith(site) || !fs.existsSync(name)) { res.writeHead(404); return res.end(); }
  res.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream" });
  fs.createReadStream(name).pipe(res);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://127.0.0.1:${server.address().port}/`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "netcord-pictures-"));
const browser = await puppeteer.launch({
  executablePath: process.env.NETCORD_CHROMIUM || "/usr/bin/chromium", headless: "new", userDataDir: profile,
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox", "--mute-audio"],
});
const errors = [];

// The mean difference of two pictures' colours (0 to 255) and the share of pixels that differ
// by more than 48 in some channel, over the part both cover.
async function compare(a, b) {
  const page = await browser.newPage();
  const result = await page.evaluate(async (one, two) => {
    const load = (data) => new Promise((resolve) => { const i = new Image(); i.onload = () => resolve(i); i.src = data; });
    const [x, y] = await Promise.all([load(one), load(two)]);
    const w = Math.min(x.width, y.width), h = Math.min(x.height, y.height);
    const pixels = (img) => {
      const c = document.createElement("canvas");
      c.width = w; c.height = h;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, w, h).data;
    };
    const p = pixels(x), q = pixels(y);
    let sum = 0, far = 0;
    for (let i = 0; i < p.length; i += 4) {
      const d = [Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2])];
      sum += d[0] + d[1] + d[2];
      if (Math.max(...d) > 48) far++;
    }
    return { mean: sum / (3 * w * h), far: far / (w * h), sizes: [x.width, x.height, y.width, y.height] };
  }, "data:image/png;base64," + fs.readFileSync(a).toString("base64"), "data:image/png;base64," + fs.readFileSync(b).toString("base64"));
  await page.close();
  return result;
}

let failed = false;
for (const [scene, seconds] of [["MenuScene", 3], ["MatchScene", 3]]) {
  const mine = path.join(out, `${scene}-desktop.png`);
  execFileSync(desktop, ["--scene", scene, "--size", "2402x1082", "--offline", "--seed", "1", "--screenshot", mine,
                         "--exit-after", String(seconds)],
               { env: { ...process.env, SDL_VIDEODRIVER: "offscreen", ALSOFT_DRIVERS: "null",
                        NETCORD_UI_SCALE: "4" }, stdio: "inherit" });
  const page = await browser.newPage();
  await page.emulate({ viewport: { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true,
                                   isLandscape: true }, userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(`${origin}?offline&seed=1&scene=${scene}`);
  await page.waitForFunction(() => window.Module && Module.netcordFirstFrameMs > 0, { timeout: 90000 });
  const shown = await page.evaluate(() => performance.now());
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const theirs = path.join(out, `${scene}-web.png`);
  await page.screenshot({ path: theirs });
  await page.close();
  const d = await compare(mine, theirs);
  const verdict = d.mean <= 12 && d.far <= 0.08;
  console.log(`${scene}: mean colour difference ${d.mean.toFixed(2)} of 255, ${(d.far * 100).toFixed(2)} % of pixels ` +
              `far apart (sizes ${d.sizes.join("x")}, shown at ${shown.toFixed(0)} ms) ${verdict ? "ok" : "TOO DIFFERENT"}`);
  if (!verdict) failed = true;
}
if (errors.length) {
  console.log(`errors in the console:\n  ${errors.join("\n  ")}`);
  failed = true;
}
await browser.close();
server.close();
fs.rmSync(profile, { recursive: true, force: true });
console.log(failed ? "pictures: FAILED" : "pictures: passed");
process.exit(failed ? 1 : 0);
