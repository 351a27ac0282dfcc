// The browser build as a phone's player meets it: Debian's Chromium at a phone's viewport
// (915 x 412 CSS pixels, device scale 2.625, touch, mobile), real touch events on the game's
// buttons, the autopilot (an address option) playing the matches, on a game clock four times as
// fast as real time (the game's --speed: the same game, with fewer frames to draw in software).
//
//   node play.mjs SITE_DIR SCENARIO      SCENARIO: arcade | league | no-storage
//
// arcade      splash -> menu -> arcade -> difficulty -> country -> match, played to its result,
//             back on the menu; the splash's art came decoded by the browser
// league      a league entered through the menus, two matches, the page reloaded: the profile
//             and league records are still there
// no-storage  a page whose IndexedDB throws still plays, and says once that progress is not kept;
//             it has no workers either, so the game decodes the menu's art itself (the page
//             still decodes the splash's)
// Every scenario fails on any error in the browser's console.
import http from "node:http";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [site, scenario] = process.argv.slice(2);
const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
                ".data": "application/octet-stream" };
const server = http.createServer((req, res) => {
  const name = path.join(site, decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/$/, "/index.html"));
  if (!name.startsWith(path.resolve(site)) || !fs.existsSync(name)) { res.writeHead(404); return res.end(); }
  res.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream" });
  fs.createReadStream(name).pipe(res);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://127.0.0.1:${server.address().port}/`;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "netcord-chromium-"));
const browser = await puppeteer.launch({
  executablePath: process.env.NETCORD_CHROMIUM || "/usr/bin/chromium",
  headless: "new",
  userDataDir: profile,
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox", "--mute-audio",
         "--autoplay-policy=no-user-gesture-required"],
});
const errors = [];
let failed = false;
function fail(why) {
  console.log(`FAIL ${scenario}: ${why}`);
  failed = true;
}

async function openPage(query, setup) {
  const page = await browser.newPage();
  await page.emulate({
    viewport: { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true },
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36",
  });
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
    if (process.env.NETCORD_TEST_VERBOSE) console.log(`console.${m.type()}: ${m.text()}`);
  });
  page.on("pageerror", (e) => errors.push(String(e)));
  if (setup) await page.evaluateOnNewDocument(setup);
  await page.goto(origin + query);
  return page;
}

async function state(page) {
  return JSON.parse(await page.evaluate(() =>
    window.Module && Module.calledRun && Module._netcord_web_buttons ? UTF8ToString(Module._netcord_web_buttons()) : "{}"));
}

// Waits for a button with this sprite to stand still on the screen; returns where it is.
async function waitButton(page, sprite, seconds = 60) {
  let last = null;
  for (let i = 0; i < seconds * 4; i++) {
    const s = await state(page);
    const b = (s.buttons || []).find((x) => x.sprite === sprite);
    if (b && last && Math.abs(b.x - last.x) < 0.5 && Math.abs(b.y - last.y) < 0.5) return b;
    last = b || null;
    await new Promise((r) => setTimeout(r, 250));
  }
  throw new Error(`no button "${sprite}" on the screen after ${seconds} s (${JSON.stringify(await state(page))})`);
}

async function waitScene(page, scene, seconds) {
  for (let i = 0; i < seconds * 2; i++) {
    if ((await state(page)).scene === scene) return;
    await new Promise((r) => setTimeout(r, 500));
  }
  throw new Error(`not in ${scene} after ${seconds} s`);
}

// A real finger: touchstart and touchend at the button's centre.
async function tap(page, sprite) {
  const b = await waitButton(page, sprite);
  await page.touchscreen.tap(b.x, b.y);
}

const saves = "/libsdl/Quillfern/Netcord/";
async function records(page) {
  return page.evaluate((dir) => {
    const out = {};
    for (const name of ["player.bytes", "league.bytes"]) {
      try { out[name] = Array.from(FS.readFile(dir + name)).join(","); } catch (e) { out[name] = null; }
    }
    return out;
  }, saves);
}

async function playArcade(page) {
  await waitScene(page, "MenuScene", 90);
  await tap(page, "arcade-button.png");
  await tap(page, "novice-difficulty.png");
  await tap(page, "germany-flag.png");
  await tap(page, "japan-flag.png");
  await waitScene(page, "MatchScene", 30);
  // The autopilot plays; the result panel leads back to the menu.
  await waitScene(page, "MenuScene", 600);
  await waitButton(page, "arcade-button.png");
}

try {
  if (scenario === "arcade") {
    const page = await openPage("?autopilot=0.9&seed=5&speed=4");
    await waitScene(page, "MenuScene", 90);
    const taken = await page.evaluate(() => Module.netcordImagesTaken || []);
    if (!taken.some((name) => /\/Atlas-Splash(@\dx)?\.png$/.test(name))) {
      fail(`the splash's image did not come from the browser's decoder (the game took ${taken.join(", ") || "none"})`);
    }
    await playArcade(page);
    const r = await records(page);
    if (!r["player.bytes"]) fail("no profile was saved after the match");
  } else if (scenario === "no-storage") {
    const page = await openPage("?autopilot=0.9&seed=6", () => {
      const refuse = () => { throw new DOMException("IndexedDB is switched off", "InvalidStateError"); };
      Object.defineProperty(window, "indexedDB", { get: () => ({ open: refuse, deleteDatabase: refuse }) });
      window.Worker = undefined;
    });
    await waitScene(page, "MenuScene", 90);
    const notice = await page.evaluate(() => !document.getElementById("notice").hidden &&
                                             document.getElementById("notice").textContent);
    if (!notice || !/not being kept/.test(notice)) fail(`no word that progress is not kept (${notice})`);
    // The splash's image is decoded on the page itself; the menu's need workers.
    const taken = await page.evaluate(() => Module.netcordImagesTaken || []);
    if (taken.some((name) => !/\/Atlas-Splash(@\dx)?\.png$/.test(name))) {
      fail(`without a worker the page still handed the game the menu's decoded images (${taken.join(", ")})`);
    }
    if (!taken.length) fail("without a worker the page did not hand the game the splash's image");
    await tap(page, "arcade-button.png");
    await tap(page, "novice-difficulty.png");
    await tap(page, "germany-flag.png");
    await tap(page, "japan-flag.png");
    await waitScene(page, "MatchScene", 30);
    // It plays: frames go on in the match.
    const before = (await state(page)).frames;
    await new Promise((r) => setTimeout(r, 3000));
    if (!((await state(page)).frames > before)) fail("the match does not run");
  } else if (scenario === "league") {
    const page = await openPage("?autopilot=0.9&seed=7&speed=4");
    await waitScene(page, "MenuScene", 90);
    // A new league: its button, the player's flag, play; after a match the menu shows the
    // league's table again, with its play button.
    await tap(page, "league-button.png");
    await tap(page, "germany-flag.png");
    for (let match = 0; match < 2; match++) {
      await tap(page, "play-button.png");
      await waitScene(page, "MatchScene", 30);
      await waitScene(page, "MenuScene", 600);
    }
    // Every save has reached IndexedDB before the page goes.
    await page.waitForFunction(() => !Module.netcordStorage.writing && Module.netcordStorage.writes > 0);
    const before = await records(page);
    if (!before["player.bytes"] || !before["league.bytes"]) fail("the league's records were not saved");
    await page.reload();
    await waitScene(page, "MenuScene", 90);
    const after = await records(page);
    for (const name of Object.keys(before)) {
      if (before[name] !== after[name]) fail(`${name} after the reload is not what was saved`);
    }
  } else {
    fail(`no scenario "${scenario}"`);
  }
} catch (e) {
  fail(e.message);
}
if (errors.length) fail(`errors in the console:\n  ${errors.join("\n  ")}`);
await browser.close();
server.close();
fs.rmSync(profile, { recursive: true, force: true });
if (!failed) console.log(`${scenario}: passed`);
process.exit(failed ? 1 : 0);
