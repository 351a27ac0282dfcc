// The browser build's figures, measured in Debian's Chromium headless; a measurement, not a test.
//
//   node figures.mjs SITE_DIR [DESKTOP_BUILD]     prints one JSON line
//
// With DESKTOP_BUILD (a release build folder) the desktop's own figures are measured in the same
// run by its render benchmark under Xvfb (BM_FirstFrameOnX11, BM_MatchFrame), once before the
// page's and once after (a busy machine changes them both), and the ratios are given against
// the mean of the two.
//
// Two software renderers for WebGL: SwiftShader (Chromium's own, as the browser tests use it),
// and Mesa's llvmpipe through ANGLE's GL ES backend over EGL (--use-angle=gl-egl), the renderer
// that draws the desktop build here (SDL's GL ES context on Mesa): the same rasteriser on both
// sides, so the frame time compares the builds and not two renderers.
//
//   - bytes a phone downloads up to its first match: every file the page fetched from the splash
//     through the menus into a match, each as gzip -9 compresses it (as a static host serves it);
//   - navigation to the first frame: from the page's navigation to the game's first picture on
//     the screen (the paint timing's first contentful paint: the canvas is the page's only
//     content, and it is checked to come after the game drew its first frame), as the desktop
//     figure is process start to the first picture on the X display. Each load is a fresh
//     browser and profile whose graphics process is already up (a page of its own made a WebGL
//     context first), as it is in the browser of a phone that opens the link; cold: the first
//     page of a browser just started, for comparison. Mean and median of the loads;
//   - the frame time of a match at 1280 x 720 pixels (scale 1, the desktop benchmark's size), over
//     300 frames after the first rally started: the mean time between the browser's frame
//     callbacks, and the mean time spent in them.
import { spawnSync } from "node:child_process";
import http from "node:http";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const site = path.resolve(process.argv[2]);
const desktopBuild = process.argv[3] ? path.resolve(process.argv[3]) : null;
const loadsPerFigure = 7;

// The desktop's figures, while no browser runs.
function desktopFigures() {
  const bench = path.join(desktopBuild, "bench/render/render_bench");
  const run = spawnSync("xvfb-run", ["-a", bench, "--benchmark_filter=^(BM_FirstFrameOnX11|BM_MatchFrame/1280/720)",
                                     "--benchmark_format=json"], { encoding: "utf8", maxBuffer: 1 << 24 });
  if (run.status !== 0) throw new Error(`${bench} failed: ${run.stderr}`);
  const found = (prefix) => JSON.parse(run.stdout).benchmarks.find((b) => b.name.startsWith(prefix));
  const first = found("BM_FirstFrameOnX11"), frame = found("BM_MatchFrame");
  return { firstFrameMeanMs: first.real_time, menuMedianMs: first.menu_ms_median, matchFrameMs: frame.real_time };
}
const desktopBefore = desktopBuild ? desktopFigures() : null;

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
const renderers = {
  swiftshader: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  llvmpipe: ["--use-angle=gl-egl", "--ignore-gpu-blocklist"],
};

async function fresh(renderer, viewport, query, { warm = true } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "netcord-figures-"));
  const browser = await puppeteer.launch({ executablePath: process.env.NETCORD_CHROMIUM || "/usr/bin/chromium",
                                           headless: "new", userDataDir: profile,
                                           args: [...renderers[renderer], "--no-sandbox", "--mute-audio"] });
  let gl = null;
  if (warm) {
    const other = await browser.newPage();
    gl = await other.evaluate(() => {
      const c = document.createElement("canvas").getContext("webgl2");
      const info = c && c.getExtension("WEBGL_debug_renderer_info");
      return info ? c.getParameter(info.UNMASKED_RENDERER_WEBGL) : null;
    });
    await other.close();
  }
  const page = await browser.newPage();
  await page.emulate({ viewport, userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
  await page.evaluateOnNewDocument(() => {
    window.netcordPaints = [];
    new PerformanceObserver((list) => { for (const e of list.getEntries()) netcordPaints.push(e); })
      .observe({ type: "paint", buffered: true });
  });
  await page.goto(origin + query);
  return { page, gl, close: async () => { await browser.close(); fs.rmSync(profile, { recursive: true, force: true }); } };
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
const summary = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return { meanMs: sorted.reduce((s, v) => s + v, 0) / sorted.length, medianMs: sorted[sorted.length >> 1],
           loadsMs: sorted.map((v) => Math.round(v)) };
};

// Bytes to the first match.
const first = await fresh("swiftshader", phone, "?offline");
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

// Navigation to the first frame on the screen.
async function firstFrame(renderer, warm) {
  const run = await fresh(renderer, phone, "?offline", { warm });
  await run.page.waitForFunction(() => window.Module && Module.netcordFirstFrameMs > 0 &&
                                       netcordPaints.some((e) => e.name === "first-contentful-paint"),
                                 { timeout: 90000, polling: 20 });
  const { drawn, shown } = await run.page.evaluate(() => ({
    drawn: Module.netcordFirstFrameMs, shown: netcordPaints.find((e) => e.name === "first-contentful-paint").startTime }));
  await run.close();
  // Content before the game's first frame would be something else than the game's picture: such
  // a load counts from the game's frame, and is reported.
  return { shown: Math.max(shown, drawn), early: shown < drawn, drawn, gl: run.gl };
}
const firstFrames = {};
const gl = {};
for (const renderer of Object.keys(renderers)) {
  const shown = [], drawn = [], cold = [];
  let early = 0;
  for (let i = 0; i < loadsPerFigure; i++) {
    const f = await firstFrame(renderer, true);
    shown.push(f.shown);
    drawn.push(f.drawn);
    early += f.early ? 1 : 0;
    gl[renderer] = f.gl;
  }
  for (let i = 0; i < 3; i++) cold.push((await firstFrame(renderer, false)).shown);
  firstFrames[renderer] = { ...summary(shown), drawnMeanMs: summary(drawn).meanMs, coldMedianMs: summary(cold).medianMs,
                            contentBeforeTheGame: early };
}

// Frame time of a match.
const matchFrames = {};
for (const renderer of Object.keys(renderers)) {
  const match = await fresh(renderer, { width: 1280, height: 720, deviceScaleFactor: 1 }, "?offline&scene=MatchScene&autopilot=0.8&seed=3");
  await until(match.page, (s) => s.scene === "MatchScene" && s.frames > 120, 120);
  matchFrames[renderer] = await match.page.evaluate(() => new Promise((resolve) => {
    let inside = 0, started = 0, frames = 0, first = 0;
    Module.preMainLoop = () => { started = performance.now(); if (!first) first = started; };
    Module.postMainLoop = () => {
      inside += performance.now() - started;
      if (++frames === 300) resolve({ intervalMs: (performance.now() - first) / 300, callbackMs: inside / 300 });
    };
  }));
  await match.close();
}
server.close();

const out = { files, firstMatchGzipBytes: firstMatchGzip, webgl: gl, firstFrame: firstFrames, matchFrame: matchFrames };
if (desktopBuild) {
  const after = desktopFigures();
  const desktop = Object.fromEntries(Object.keys(after).map((k) => [k, (desktopBefore[k] + after[k]) / 2]));
  out.desktop = { ...desktop, before: desktopBefore, after };
  out.ratios = {
    firstFrame: Object.fromEntries(Object.entries(firstFrames).map(([r, f]) => [r, f.meanMs / desktop.firstFrameMeanMs])),
    matchFrame: Object.fromEntries(Object.entries(matchFrames).map(([r, f]) => [r, f.intervalMs / desktop.matchFrameMs])),
  };
}
console.log(JSON.stringify(out));
