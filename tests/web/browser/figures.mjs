// The browser build's figures, measured in Debian's Chromium headless on its software WebGL
// (SwiftShader); a measurement, not a test:
//   - bytes a phone downloads up to its first match: every file the page fetched from the splash
//     through the menus into a match, each as gzip -9 compresses it (as a static host serves it);
//   - navigation to the first frame (the page's performance.now() when the game's first frame is
//     out), the median of five fresh loads;
//   - the frame time of a match at 1280 x 720 pixels (scale 1, the desktop benchmark's size),
//     over 300 frames after the first rally started: the mean time between the browser's frame
//     callbacks, and the mean time spent in them.
//
//   node figures.mjs SITE_DIR        prints one JSON line
import http from "node:http";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const site = path.resolve(process.argv[2]);
const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
                ".data": "application/octet-stream" };
const fetched = new Set();
const server = http.createServer((req, res) => {
  const name = path.join(site, decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/$/, "/index.html"));
  if (!name.startsWith(site) || !fs.existsSync(name)) { res.writeHead(404); return res.end(); }
  fetched.add(name);
  res.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream", "Cache-Control": "no-store" });
  fs.createReadStream(name).pipe(res);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://127.0.0.1:${server.address().port}/`;
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox", "--mute-audio"];

async function fresh(viewport, query) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "netcord-figures-"));
  const browser = await puppeteer.launch({ executablePath: process.env.NETCORD_CHROMIUM || "/usr/bin/chromium",
                                           headless: "new", userDataDir: profile, args });
  const page = await browser.newPage();
  await page.emulate({ viewport, userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
  await page.goto(origin + query);
  return { page, close: async () => { await browser.close(); fs.rmSync(profile, { recursive: true, force: true }); } };
}
const phone = { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true };
const state = async (page) => JSON.parse(await page.evaluate(() =>
  window.Module && Module.calledRun && Module._netcord_web_buttons ? UTF8ToString(Module._netcord_web_buttons()) : "{}"));
async function until(page, test, seconds) {
  for (let i = 0; i < seconds * 4; i++) {
    const s = await state(page);
    if (test(s)) return s;
    await new Promise((r) => setTimeout(r, 250));
  }
  throw new Error("timed out");
}
async function tap(page, sprite) {
  let last = null;
  for (let i = 0; i < 240; i++) {
    const b = ((await state(page)).buttons || []).find((x) => x.sprite === sprite);
    if (b && last && b.x === last.x && b.y === last.y) return page.touchscreen.tap(b.x, b.y);
    last = b;
    await new Promise((r) => setTimeout(r, 250));
  }
  throw new Error(`no ${sprite}`);
}

// Bytes to the first match.
const first = await fresh(phone, "?offline");
await until(first.page, (s) => s.scene === "MenuScene", 90);
for (const sprite of ["arcade-button.png", "novice-difficulty.png", "germany-flag.png", "japan-flag.png"]) {
  await tap(first.page, sprite);
}
await until(first.page, (s) => s.scene === "MatchScene", 30);
await first.close();
const files = [...fetched].sort().map((name) => ({
  file: path.basename(name), bytes: fs.statSync(name).size, gzip: zlib.gzipSync(fs.readFileSync(name), { level: 9 }).length,
}));
const firstMatchGzip = files.reduce((sum, f) => sum + f.gzip, 0);

// Navigation to the first frame.
const loads = [];
for (let i = 0; i < 5; i++) {
  const run = await fresh(phone, "?offline");
  await run.page.waitForFunction(() => window.Module && Module.netcordFirstFrameMs > 0, { timeout: 90000 });
  loads.push(await run.page.evaluate(() => Module.netcordFirstFrameMs));
  await run.close();
}
loads.sort((a, b) => a - b);

// Frame time of a match.
const match = await fresh({ width: 1280, height: 720, deviceScaleFactor: 1 }, "?offline&scene=MatchScene&autopilot=0.8&seed=3");
await until(match.page, (s) => s.scene === "MatchScene" && s.frames > 120, 120);
const frame = await match.page.evaluate(() => new Promise((resolve) => {
  let inside = 0, started = 0, frames = 0, first = 0;
  Module.preMainLoop = () => { started = performance.now(); if (!first) first = started; };
  Module.postMainLoop = () => {
    inside += performance.now() - started;
    if (++frames === 300) resolve({ intervalMs: (performance.now() - first) / 300, callbackMs: inside / 300 });
  };
}));
await match.close();
server.close();
console.log(JSON.stringify({ files, firstMatchGzipBytes: firstMatchGzip, firstFrameMs: loads[2], firstFrameLoadsMs: loads,
                             matchFrame: frame }));
