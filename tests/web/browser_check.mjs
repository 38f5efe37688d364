// The web page as a player meets it, in headless Chromium: it loads cleanly and asks for nothing
// but its own files, the opening and the menu appear, V shows the table, S starts a game whose
// screen changes as pieces rise, Esc and Y end it, a typed name reaches the table, Q ends the
// program, and the audio runs after the first key.
//   node tests/web/browser_check.mjs BUILD_DIR SHOTS_DIR
// Prints "ok: ..." or "FAILED: ..." per check, and a few measurements; exits 1 on a failure.
import {createServer} from "node:http";
import {mkdtempSync, readFileSync, rmSync, mkdirSync, existsSync} from "node:fs";
import {tmpdir} from "node:os";
import {join, extname, normalize} from "node:path";
import {chromium} from "playwright-core";

const [buildDir, shotsDir] = process.argv.slice(2);
if (!buildDir || !shotsDir) {
  console.error("usage: node browser_check.mjs BUILD_DIR SHOTS_DIR");
  process.exit(2);
}
mkdirSync(shotsDir, {recursive: true});

// The screens the game shows after loading, in order, up to the menu: the shape of each mode's
// picture, and whether the game waits for a key there (else the first frame of that shape counts).
const OPENING = [
  {name: "splash", shape: "640x480", waitsForKey: false},
  {name: "title", shape: "320x400", waitsForKey: false},
  {name: "menu", shape: "320x200", waitsForKey: true},
];
// What follows Y in the quit box: each screen that waits for a key, in order, and the keys typed
// there; the name is typed letter by letter on the text screen. The last is the menu again.
const AFTER_QUIT = [
  {name: "game-over", shape: "320x200", keys: ["Space"]},
  {name: "name-entry", shape: "640x400", keys: ["Shift+A", "d", "a", "Enter"]},
  {name: "high-scores", shape: "320x200", keys: ["Space"]},
  {name: "menu-again", shape: "320x200", keys: []},
];

let passed = 0;
let failed = 0;
function check(name, ok, detail = "") {
  if (ok) ++passed;
  else ++failed;
  console.log(`${ok ? "ok" : "FAILED"}: ${name}${!ok && detail ? ` (${detail})` : ""}`);
}

// The page's own files, served on the loopback address.
const types = {".html": "text/html", ".js": "text/javascript", ".css": "text/css",
               ".wasm": "application/wasm", ".data": "application/octet-stream"};
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
  const file = join(buildDir, path === "/" ? "index.html" : path);
  if (!file.startsWith(buildDir) || !existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, {"Content-Type": types[extname(file)] || "application/octet-stream"});
  response.end(readFileSync(file));
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const profile = mkdtempSync(join(tmpdir(), "quiventa-chromium-"));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: "/usr/bin/chromium",
  headless: true,
  viewport: {width: 1024, height: 860},
  args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync"],
});
const page = context.pages()[0] || (await context.newPage());
const problems = [];
const foreignRequests = [];
page.on("console", (message) => {
  if (message.type() === "error") problems.push(`console: ${message.text()}`);
});
page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
page.on("requestfailed", (request) => problems.push(`request failed: ${request.url()}`));
page.on("response", (response) => {
  if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
});
page.on("request", (request) => {
  if (!request.url().startsWith(origin + "/") && !request.url().startsWith("data:")) {
    foreignRequests.push(request.url());
  }
});

const state = () =>
  page.evaluate(() => {
    const shown = window.Module && Module.quiventaPage;
    const audio = shown && shown.audio;
    return {
      shape: shown && shown.width ? `${shown.width}x${shown.height}` : "",
      waiting: !!(shown && shown.waitingForKey),
      keyWaits: (shown && shown.keyWaits) || 0,
      audioState: audio ? audio.context.state : "none",
      audioPeak: audio ? audio.peak : 0,
    };
  });
// FNV-1a of the canvas pixels: equal for equal pictures.
const canvasHash = () =>
  page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let hash = 0x811c9dc5;
    for (let i = 0; i < pixels.length; ++i) hash = Math.imul(hash ^ pixels[i], 16777619) >>> 0;
    return hash;
  });
const coloursShown = () =>
  page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const seen = new Set();
    for (let i = 0; i < pixels.length; i += 4) {
      seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    }
    return seen.size;
  });
// Whether the name cells of the high-score table's first and third rows differ. The rows alternate
// in colour, so with no names both show the same bar; names are drawn 8x8 from the anchor x 37,
// y 114 + 12 * row (the anchor is the cell's lower-left pixel), eleven characters at most.
const nameRowsDiffer = () =>
  page.evaluate(() => {
    const context = document.getElementById("screen").getContext("2d");
    const nameCells = (row) => context.getImageData(37, 114 + 12 * row - 7, 88, 8).data;
    const first = nameCells(0);
    const third = nameCells(2);
    return first.some((value, i) => value !== third[i]);
  });
async function until(condition, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const now = await state();
    if (condition(now)) return now;
    if (Date.now() > end) return null;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
const shot = (name) => page.locator("#stage").screenshot({path: join(shotsDir, `${name}.png`)});

try {
  await page.goto(origin + "/", {waitUntil: "load"});
  check("the page is titled QUIVENTA", (await page.title()) === "QUIVENTA");

  // The opening, up to the menu; nothing typed yet, so no sound may play.
  let keyWaits = 0;
  let openingOk = true;
  for (const screen of OPENING) {
    const reached = await until(
        (now) => now.shape === screen.shape && (!screen.waitsForKey || now.waiting), 40000);
    check(`the ${screen.name} appears (${screen.shape})`, reached !== null,
          JSON.stringify(await state()));
    if (!reached) {
      await shot(`missed-${screen.name}`);
      openingOk = false;
      break;
    }
    keyWaits = reached.keyWaits;
    await shot(screen.name);
    check(`the ${screen.name} is a picture, not a blank screen`, (await coloursShown()) >= 4);
  }
  const firstFrameMs = await page.evaluate(
      () => performance.getEntriesByName("quiventa-first-frame")[0]?.startTime ?? -1);
  console.log(`measure: first frame ${Math.round(firstFrameMs)} ms after the page began loading`);
  check("no sound context runs before a key", (await state()).audioState !== "running");

  if (openingOk) {
    // V shows the table: no names yet. Any key goes back to the menu.
    await page.keyboard.press("v");
    const table = await until((now) => now.waiting && now.keyWaits > keyWaits, 5000);
    check("V shows the high-score table with no names", table !== null && !(await nameRowsDiffer()));
    if (table) keyWaits = table.keyWaits;
    await page.keyboard.press("Space");
    const menu = await until((now) => now.waiting && now.keyWaits > keyWaits, 5000);
    if (menu) keyWaits = menu.keyWaits;

    // S starts a game: past the level picture and the get-ready pause, pieces rise.
    await page.keyboard.press("s");
    const playing = await until((now) => now.shape === "320x200" && !now.waiting, 15000);
    const audio = await until((now) => now.audioState === "running" && now.audioPeak > 0, 5000);
    check("the audio runs after the first keys and the start jingle sounds", audio !== null);
    check("S starts a game", playing !== null);
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const pictures = new Set();
    for (let i = 0; i < 12; ++i) {
      pictures.add(await canvasHash());
      await new Promise((resolve) => setTimeout(resolve, 250));
    }
    await shot("play");
    check("the play screen changes as pieces rise", pictures.size >= 3, `${pictures.size} pictures`);

    // Esc asks; Y ends the game.
    await page.keyboard.press("Escape");
    const asked = await until((now) => now.waiting && now.keyWaits > keyWaits, 5000);
    check("Esc in play asks whether to quit", asked !== null);
    if (asked) {
      keyWaits = asked.keyWaits;
      await shot("quit-box");
      await page.keyboard.press("y");
      for (const screen of AFTER_QUIT) {
        const reached = await until(
            (now) => now.shape === screen.shape && now.waiting && now.keyWaits > keyWaits, 30000);
        check(`after Y: the ${screen.name} appears (${screen.shape})`, reached !== null,
              JSON.stringify(await state()));
        if (!reached) {
          await shot(`missed-${screen.name}`);
          break;
        }
        keyWaits = reached.keyWaits;
        await shot(screen.name);
        if (screen.name === "high-scores") {
          check("the typed name reaches the high-score table", await nameRowsDiffer());
        }
        for (const key of screen.keys) await page.keyboard.press(key);
      }
      // Q at the menu ends the program; the page says so.
      await page.keyboard.press("q");
      const ended = await page
          .waitForFunction(() => !document.getElementById("status").hidden &&
                                 document.getElementById("status").textContent.includes("ended"),
                           null, {timeout: 5000})
          .then(() => true, () => false);
      check("Q at the menu ends the program and the page says so", ended);
    }
  }
  check("no console error, page error or failed request", problems.length === 0,
        problems.join("; "));
  check("no request beyond the page's own files", foreignRequests.length === 0,
        foreignRequests.join(", "));
} catch (error) {
  check("the browser session runs to its end", false, String(error));
} finally {
  await context.close();
  server.close();
  rmSync(profile, {recursive: true, force: true});
}
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
