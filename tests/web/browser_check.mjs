// The web page as a player meets it, in headless Chromium. On a desktop: it loads cleanly and asks
// for nothing but its own files, the opening and the menu appear, V shows the table, S starts a
// game whose screen changes as pieces rise, the audio worklet plays after the first key, Esc and Y
// end the game, the name field appears only at the name prompt and mirrors the game's line, the
// name reaches the table, F5 reloads the page with the network gone (service worker) back to the
// menu, and Q ends the program. On a phone (touch, portrait and landscape): the same 4:3 picture
// box on every screen, the controls beside or below it, the game played from its buttons.
//   node tests/web/browser_check.mjs BUILD_DIR SHOTS_DIR
// Prints "ok: ..." or "FAILED: ..." per check, and a few measurements; exits 1 on a failure.
import {createServer} from "node:http";
import {readFileSync, mkdirSync, existsSync} from "node:fs";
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
const NAME_LENGTH = 11;

// The sizes the page is tried at, and where the picture box must be in each: as large as the page
// allows, the full width of a phone held upright, the full height of one held sideways.
const VIEWS = {
  desktop: {
    viewport: {width: 1280, height: 900},
    fills: (box) => (Math.abs(box.width - box.cell.width) <= 1 ||
                     Math.abs(box.height - box.cell.height) <= 1) && box.width >= 1000,
  },
  portrait: {
    viewport: {width: 412, height: 915},
    fills: (box) => Math.abs(box.width - 412) <= 1 && box.pads.every((pad) => pad.top >= box.bottom - 1),
  },
  landscape: {
    viewport: {width: 915, height: 412},
    fills: (box) => Math.abs(box.height - 412) <= 1 && box.pads[0].right <= box.left + 1 &&
                    box.pads[1].left >= box.right - 1,
  },
};

let passed = 0;
let failed = 0;
function check(name, ok, detail = "") {
  if (ok) ++passed;
  else ++failed;
  console.log(`${ok ? "ok" : "FAILED"}: ${name}${!ok && detail ? ` (${detail})` : ""}`);
}
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page's own files, served on the loopback address.
const types = {".html": "text/html", ".js": "text/javascript", ".css": "text/css",
               ".wasm": "application/wasm", ".data": "application/octet-stream",
               ".png": "image/png", ".webmanifest": "application/manifest+json"};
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

const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  headless: true,
  args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--autoplay-policy=user-gesture-required"],
});
const problems = [];
const foreignRequests = [];
async function openPage(contextOptions, label) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning") {
      problems.push(`${label} console ${message.type()}: ${message.text()}`);
    }
  });
  page.on("pageerror", (error) => problems.push(`${label} page error: ${error.message}`));
  page.on("requestfailed", (request) => problems.push(`${label} request failed: ${request.url()}`));
  page.on("response", (response) => {
    if (response.status() >= 400) problems.push(`${label} HTTP ${response.status()}: ${response.url()}`);
  });
  page.on("request", (request) => {
    if (!request.url().startsWith(origin + "/") && !request.url().startsWith("data:")) {
      foreignRequests.push(request.url());
    }
  });
  return {context, page};
}

const state = (page) =>
  page.evaluate(() => {
    const shown = window.Module && Module.quiventaPage;
    const audio = shown && shown.audio;
    const field = document.getElementById("name");
    return {
      shape: shown && shown.width ? `${shown.width}x${shown.height}` : "",
      waiting: !!(shown && shown.waitingForKey),
      keyWaits: (shown && shown.keyWaits) || 0,
      audioState: audio ? audio.context.state : "none",
      audioWorklet: !!(audio && audio.node && window.AudioWorkletNode &&
                       audio.node instanceof AudioWorkletNode),
      audioPeak: audio ? audio.peak : 0,
      nameShown: !field.hidden && field.offsetWidth > 0,
      nameFocused: document.activeElement === field,
      nameValue: field.value,
      lineRoom: shown ? shown.lineRoom || 0 : 0,
      ended: document.getElementById("status").textContent.includes("ended"),
    };
  });
async function until(page, condition, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const now = await state(page);
    if (condition(now)) return now;
    if (Date.now() > end) return null;
    await pause(50);
  }
}
// The game draws each picture at its own size on Module.canvas; the page shows it enlarged.
const canvasHash = (page) =>
  page.evaluate(() => {
    const canvas = Module.canvas;
    const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let hash = 0x811c9dc5;
    for (let i = 0; i < pixels.length; ++i) hash = Math.imul(hash ^ pixels[i], 16777619) >>> 0;
    return hash;
  });
const coloursShown = (page) =>
  page.evaluate(() => {
    const canvas = Module.canvas;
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
const nameRowsDiffer = (page) =>
  page.evaluate(() => {
    const context = Module.canvas.getContext("2d");
    const nameCells = (row) => context.getImageData(37, 114 + 12 * row - 7, 88, 8).data;
    const first = nameCells(0);
    const third = nameCells(2);
    return first.some((value, i) => value !== third[i]);
  });
// The picture box in CSS pixels, the canvas behind it, the space it has and the touch controls.
const boxOf = (page) =>
  page.evaluate(() => {
    const rect = (element) => {
      const r = element.getBoundingClientRect();
      return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width,
              height: r.height};
    };
    const screen = document.getElementById("screen");
    const pads = [...document.querySelectorAll(".pad")].filter((pad) => pad.offsetWidth > 0);
    const bigButtons = [...document.querySelectorAll(".pad .big button")].map(rect);
    return {
      ...rect(screen),
      cell: rect(document.getElementById("cell")),
      canvasWidth: screen.width,
      canvasHeight: screen.height,
      frameWidth: Module.canvas.width,
      frameHeight: Module.canvas.height,
      ratio: window.devicePixelRatio,
      pads: pads.map(rect),
      smallestButton: bigButtons.length
          ? Math.min(...bigButtons.map((b) => Math.min(b.width, b.height))) : 0,
    };
  });
const boxes = {};
// The box on this screen: 4:3, the same size as on every other screen in this view, where the view
// puts it, and the picture enlarged by whole multiples no larger than the box's device pixels.
async function checkBox(page, view, screen) {
  const box = await boxOf(page);
  const fourByThree = Math.abs(box.width * 3 - box.height * 4) <= 4;
  const first = (boxes[view] ??= box);
  const sameSize = Math.abs(box.width - first.width) <= 1 && Math.abs(box.height - first.height) <= 1;
  const across = box.canvasWidth / box.frameWidth;
  const down = box.canvasHeight / box.frameHeight;
  const whole = Number.isInteger(across) && Number.isInteger(down);
  const fits = (across === 1 || box.canvasWidth <= box.width * box.ratio + 1) &&
               (down === 1 || box.canvasHeight <= box.height * box.ratio + 1);
  const thumbs = view === "desktop" ? box.pads.length === 0 : box.pads.length === 2 &&
                 box.smallestButton >= 44;
  check(`${view}, ${screen}: one 4:3 picture box ${Math.round(box.width)}x${Math.round(box.height)}` +
            ` (picture ${box.frameWidth}x${box.frameHeight} enlarged ${across}x${down})`,
        fourByThree && sameSize && VIEWS[view].fills(box) && whole && fits && thumbs,
        JSON.stringify({box, first: {width: first.width, height: first.height}}));
}
const shot = (page, name) => page.screenshot({path: join(shotsDir, `${name}.png`)});

// The phone, on `screen`: the box held upright, then sideways, then upright again.
async function checkPhoneBoxes(page, screen) {
  await checkBox(page, "portrait", screen);
  await shot(page, `phone-portrait-${screen}`);
  await page.setViewportSize(VIEWS.landscape.viewport);
  await pause(100);
  await checkBox(page, "landscape", screen);
  await shot(page, `phone-landscape-${screen}`);
  await page.setViewportSize(VIEWS.portrait.viewport);
  await pause(100);
}

async function desktopSession() {
  const {context, page} = await openPage({viewport: VIEWS.desktop.viewport}, "desktop");
  await page.goto(origin + "/", {waitUntil: "load"});
  check("the page is titled QUIVENTA", (await page.title()) === "QUIVENTA");

  // The opening, up to the menu; nothing typed yet, so no sound may play.
  let keyWaits = 0;
  for (const screen of OPENING) {
    const reached = await until(
        page, (now) => now.shape === screen.shape && (!screen.waitsForKey || now.waiting), 40000);
    check(`the ${screen.name} appears (${screen.shape})`, reached !== null,
          JSON.stringify(await state(page)));
    if (!reached) {
      await shot(page, `missed-${screen.name}`);
      return context;
    }
    keyWaits = reached.keyWaits;
    await checkBox(page, "desktop", screen.name);
    await shot(page, `desktop-${screen.name}`);
    check(`the ${screen.name} is a picture, not a blank screen`, (await coloursShown(page)) >= 4);
  }
  const firstFrameMs = await page.evaluate(
      () => performance.getEntriesByName("quiventa-first-frame")[0]?.startTime ?? -1);
  console.log(`measure: first frame ${Math.round(firstFrameMs)} ms after the page began loading`);
  check("no sound context runs before a key", (await state(page)).audioState !== "running");
  check("the name field is hidden at the menu", !(await state(page)).nameShown);
  const menuHash = await canvasHash(page);

  // V shows the table: no names yet. Any key goes back to the menu.
  await page.keyboard.press("v");
  const table = await until(page, (now) => now.waiting && now.keyWaits > keyWaits, 5000);
  await shot(page, "desktop-empty-table");
  check("V shows the high-score table with no names",
        table !== null && !(await nameRowsDiffer(page)), JSON.stringify(table));
  if (table) keyWaits = table.keyWaits;
  await page.keyboard.press("Space");
  const menu = await until(page, (now) => now.waiting && now.keyWaits > keyWaits, 5000);
  if (menu) keyWaits = menu.keyWaits;

  // S starts a game: past the level picture and the get-ready pause, pieces rise.
  await page.keyboard.press("s");
  const playing = await until(page, (now) => now.shape === "320x200" && !now.waiting, 15000);
  check("S starts a game", playing !== null);
  const audio = await until(
      page, (now) => now.audioState === "running" && now.audioWorklet && now.audioPeak > 0, 5000);
  check("the audio worklet runs after the first keys and the start jingle sounds", audio !== null,
        JSON.stringify(await state(page)));
  await pause(3000);
  const pictures = new Set();
  for (let i = 0; i < 12; ++i) {
    pictures.add(await canvasHash(page));
    await pause(250);
  }
  await checkBox(page, "desktop", "play");
  await shot(page, "desktop-play");
  check("the play screen changes as pieces rise", pictures.size >= 3, `${pictures.size} pictures`);
  check("the name field is hidden in play", !(await state(page)).nameShown);

  // Esc asks; Y ends the game; a key past the game-over screen; the name is asked.
  await page.keyboard.press("Escape");
  const asked = await until(page, (now) => now.waiting && now.keyWaits > keyWaits, 5000);
  check("Esc in play asks whether to quit", asked !== null);
  if (!asked) return context;
  await page.keyboard.press("y");
  const over = await until(page, (now) => now.waiting && now.keyWaits > asked.keyWaits, 30000);
  check("after Y: the game-over screen waits for a key", over !== null);
  if (!over) return context;
  await page.keyboard.press("Space");
  const prompt = await until(page, (now) => now.shape === "640x400" && now.nameShown, 30000);
  check("at the name prompt the name field is shown and focused",
        prompt !== null && prompt.nameFocused && prompt.lineRoom === NAME_LENGTH,
        JSON.stringify(await state(page)));
  if (!prompt) return context;
  await checkBox(page, "desktop", "name-prompt");
  await shot(page, "desktop-name-prompt");

  // The field and the game's line stay the same: what the field holds, the line lacks in room.
  const mirrors = async (what, value) => {
    const now = await until(
        page, (s) => s.nameValue === value && s.lineRoom === NAME_LENGTH - value.length, 3000);
    check(`the name field mirrors the game's line: ${what}`, now !== null,
          JSON.stringify(await state(page)));
  };
  // Q and V are menu keys: in the field they are letters of the name.
  await page.keyboard.type("Qv");
  await mirrors("menu letters are letters", "Qv");
  await page.keyboard.insertText("😀é!");
  await mirrors("what no keyboard key types is left out, punctuation kept", "Qv!");
  await page.keyboard.press("Backspace");
  await mirrors("one Backspace takes one character", "Qv");
  await page.keyboard.type("abcdefghijkl");
  await mirrors("eleven characters at most", "Qvabcdefghi");
  check("a full line is still being asked", (await state(page)).nameShown);
  await page.keyboard.press("Enter");
  const scores = await until(
      page, (now) => now.shape === "320x200" && now.waiting && !now.nameShown, 10000);
  check("Enter ends the name: the field goes and the high-score table shows it",
        scores !== null && (await nameRowsDiffer(page)) && (await canvasHash(page)) !== menuHash);
  await shot(page, "desktop-high-scores");
  if (!scores) return context;
  await page.keyboard.press("Space");
  const menuAgain = await until(
      page, (now) => now.waiting && now.keyWaits > scores.keyWaits, 10000);
  await pause(500);
  const settled = await state(page);
  check("the menu again, and no letter of the name has reached it",
        menuAgain !== null && settled.waiting && settled.keyWaits === menuAgain.keyWaits &&
            !settled.ended && !settled.nameShown && (await canvasHash(page)) === menuHash,
        JSON.stringify(settled));

  // The browser keeps the keys it needs: reload, full screen, its tools.
  const keptKeys = ["F5", "Control+r", "F11", "F12", "Control+Shift+i"];
  await page.evaluate(() => {
    window.keptByBrowser = [];
    window.addEventListener("keydown", (event) => {
      if (event.key !== "Control" && event.key !== "Shift") {
        window.keptByBrowser.push(!event.defaultPrevented);
      }
    });
  });
  const keyWaitsBefore = (await state(page)).keyWaits;
  for (const key of keptKeys) await page.keyboard.press(key);
  const kept = await page.evaluate(() => window.keptByBrowser);
  await pause(300);
  check(`the browser keeps ${keptKeys.join(", ")} and the game hears none of them`,
        kept.length === keptKeys.length && kept.every(Boolean) &&
            (await state(page)).keyWaits === keyWaitsBefore, JSON.stringify(kept));

  // Offline: the service worker has the page's files; a reload takes them from it.
  const controlled = await page
      .waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null,
                       {timeout: 10000})
      .then(() => true, () => false);
  check("a service worker controls the page", controlled);
  await context.setOffline(true);
  await page.reload({waitUntil: "load"});
  const offlineMenu = await until(page, (now) => now.shape === "320x200" && now.waiting, 40000);
  check("with the network gone, the reloaded page reaches the menu", offlineMenu !== null);
  await shot(page, "desktop-offline-menu");

  // Q at the menu ends the program; the page says so.
  await page.keyboard.press("q");
  const ended = await until(page, (now) => now.ended, 5000);
  check("Q at the menu ends the program and the page says so", ended !== null);
  return context;
}

async function phoneSession() {
  const {context, page} = await openPage({viewport: VIEWS.portrait.viewport, isMobile: true,
                                          hasTouch: true, deviceScaleFactor: 2}, "phone");
  await page.goto(origin + "/", {waitUntil: "load"});
  for (const screen of OPENING) {
    const reached = await until(
        page, (now) => now.shape === screen.shape && (!screen.waitsForKey || now.waiting), 40000);
    check(`phone: the ${screen.name} appears`, reached !== null);
    if (!reached) return context;
    await checkPhoneBoxes(page, screen.name);
  }
  const tap = (label) => page.locator(".pad button", {hasText: label}).first().tap();
  await tap("S start");
  const playing = await until(page, (now) => now.shape === "320x200" && !now.waiting, 15000);
  check("phone: the S button starts a game", playing !== null);
  if (!playing) return context;
  await pause(1500);
  await checkPhoneBoxes(page, "play");
  const before = await state(page);
  await tap("Esc");
  const asked = await until(page, (now) => now.waiting && now.keyWaits > before.keyWaits, 5000);
  if (!asked) return context;
  await tap("Y");
  const over = await until(page, (now) => now.waiting && now.keyWaits > asked.keyWaits, 30000);
  if (!over) return context;
  await tap("send");
  const prompt = await until(page, (now) => now.shape === "640x400" && now.nameShown, 30000);
  check("phone: the name field is shown at the name prompt", prompt !== null);
  if (!prompt) return context;
  await checkPhoneBoxes(page, "name-prompt");
  await page.locator("#name").tap();
  await page.keyboard.type("Ada");
  await tap("Enter");
  const scores = await until(page, (now) => now.shape === "320x200" && !now.nameShown, 10000);
  check("phone: the Enter button ends the name and the table shows it",
        scores !== null && (await nameRowsDiffer(page)));
  return context;
}

// A game controller in the browser's standard layout, faked: the test holds and lets go of its
// buttons (0 south, 1 east, 3 north, 8 back, 9 start, 12 up, 15 right).
async function padSession() {
  const {context, page} = await openPage({viewport: VIEWS.desktop.viewport}, "pad");
  await page.addInitScript(() => {
    const buttons = Array.from({length: 17}, () => ({pressed: false, value: 0}));
    const pad = {id: "test pad", index: 0, connected: true, mapping: "standard", buttons,
                 axes: [0, 0, 0, 0]};
    navigator.getGamepads = () => [pad];
    window.holdPadButton = (i, held) => {
      buttons[i] = {pressed: held, value: held ? 1 : 0};
    };
  });
  await page.goto(origin + "/", {waitUntil: "load"});
  const menu = await until(page, (now) => now.shape === "320x200" && now.waiting, 40000);
  if (!menu) {
    check("pad: the menu appears", false);
    return context;
  }
  await page.evaluate(() => window.dispatchEvent(new Event("gamepadconnected")));
  const pressPad = async (button) => {
    await page.evaluate((i) => window.holdPadButton(i, true), button);
    await pause(150);
    await page.evaluate((i) => window.holdPadButton(i, false), button);
    await pause(150);
  };
  await pressPad(9);
  const playing = await until(page, (now) => now.shape === "320x200" && !now.waiting, 15000);
  check("pad: Start starts a game (S)", playing !== null);
  if (!playing) return context;
  await pressPad(8);
  const asked = await until(page, (now) => now.waiting, 5000);
  check("pad: Back asks whether to quit (Esc)", asked !== null);
  if (!asked) return context;
  await pressPad(3);
  const over = await until(page, (now) => now.waiting && now.keyWaits > asked.keyWaits, 30000);
  check("pad: North ends the game (Y)", over !== null);
  if (!over) return context;
  await pressPad(0);
  const prompt = await until(page, (now) => now.shape === "640x400" && now.nameShown, 30000);
  check("pad: South passes the game-over screen (Space) to the name prompt", prompt !== null);
  if (!prompt) return context;
  for (const button of [12, 12, 15, 12]) await pressPad(button);
  const spelled = await until(page, (now) => now.nameValue === "BA" && now.lineRoom === 9, 3000);
  check("pad: Up steps a letter, Right keeps it, and the name field shows the spelled name",
        spelled !== null, JSON.stringify(await state(page)));
  await pressPad(9);
  const scores = await until(page, (now) => now.shape === "320x200" && !now.nameShown, 10000);
  check("pad: Start ends the name and the table shows it",
        scores !== null && (await nameRowsDiffer(page)));
  return context;
}

try {
  for (const session of [desktopSession, phoneSession, padSession]) {
    try {
      const context = await session();
      await context.close();
    } catch (error) {
      check(`the ${session.name} runs to its end`, false, String(error));
    }
  }
  check("no console error or warning, page error or failed request", problems.length === 0,
        problems.join("; "));
  check("no request beyond the page's own files", foreignRequests.length === 0,
        foreignRequests.join(", "));
} finally {
  await browser.close();
  server.close();
}
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
