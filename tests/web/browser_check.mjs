// The web page as a player meets it, in headless Chromium. On a desktop: it loads cleanly and asks
// for nothing but its own files, the opening and the menu appear, V shows the table, S starts a
// game whose screen changes as pieces rise, the audio worklet plays after the first key, Esc and Y
// end the game, the name field appears only at the name prompt and mirrors the game's line, the
// name reaches the table, F5 reloads the page with the network gone (service worker) back to the
// menu, and Q ends the program. On a phone (touch, portrait and landscape): the same 4:3 picture
// box on every screen, the controls beside or below it, the game played from its buttons.
// Recordings: a game's recording offered once it ends, read by the replay tool and played back on
// the page to the same screens; damaged and future recordings refused with the desktop's messages.
//   node tests/web/browser_check.mjs BUILD_DIR SHOTS_DIR
// Prints "ok: ..." or "FAILED: ..." per check, and a few measurements; exits 1 on a failure.
import {createServer} from "node:http";
import {spawnSync} from "node:child_process";
import {readFileSync, writeFileSync, mkdirSync, existsSync} from "node:fs";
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
// Presses `key` at a wait for a key (`waiting`, a state) and returns the state once the game
// shows what the key brings (`shows(hash)`, of the picture) at its next wait; null when that
// takes more than one wait: keys reach the game in the order typed, so one typed before `key`
// would have been taken first.
async function heardAlone(page, key, waiting, shows) {
  if (waiting === null) return null;
  await page.keyboard.press(key);
  for (const end = Date.now() + 10000; Date.now() < end; await pause(50)) {
    const now = await state(page);
    if (!now.waiting || now.keyWaits === waiting.keyWaits) continue;
    if (shows(await canvasHash(page))) return now.keyWaits === waiting.keyWaits + 1 ? now : null;
  }
  return null;
}

// A game started: the level's picture (320 x 400), then play (320 x 200), the state in play.
async function untilPlay(page) {
  if ((await until(page, (now) => now.shape === "320x400", 15000)) === null) return null;
  return until(page, (now) => now.shape === "320x200" && !now.waiting, 15000);
}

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
  await framesDrawn(page);
  await checkBox(page, "landscape", screen);
  await shot(page, `phone-landscape-${screen}`);
  await page.setViewportSize(VIEWS.portrait.viewport);
  await framesDrawn(page);
}

// Once the page has drawn two frames: a resize has been handled and laid out by then.
const framesDrawn = (page) =>
  page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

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
  const playing = await untilPlay(page);
  check("S starts a game", playing !== null);
  const audio = await until(
      page, (now) => now.audioState === "running" && now.audioWorklet && now.audioPeak > 0, 5000);
  check("the audio worklet runs after the first keys and the start jingle sounds", audio !== null,
        JSON.stringify(await state(page)));
  // Watched until it has shown three pictures (the get-ready box, then pieces rising).
  const pictures = new Set();
  for (const end = Date.now() + 15000; pictures.size < 3 && Date.now() < end;) {
    pictures.add(await canvasHash(page));
    await pause(50);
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
  const menuShown = menuAgain !== null && (await canvasHash(page)) === menuHash;
  // V, heard after anything typed before it: the table comes at the next wait, no later one.
  const afterV = await heardAlone(page, "v", menuAgain, (hash) => hash !== menuHash);
  check("the menu again, and no letter of the name has reached it",
        menuShown && afterV !== null && !afterV.ended && !afterV.nameShown,
        JSON.stringify(afterV));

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
  const before = await state(page);
  for (const key of keptKeys) await page.keyboard.press(key);
  const kept = await page.evaluate(() => window.keptByBrowser);
  // Space, the next key the game hears, takes it from the table back to the menu.
  const afterSpace = await heardAlone(page, "Space", before, (hash) => hash === menuHash);
  check(`the browser keeps ${keptKeys.join(", ")} and the game hears none of them`,
        kept.length === keptKeys.length && kept.every(Boolean) && afterSpace !== null,
        JSON.stringify(kept));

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
  const playing = await untilPlay(page);
  check("phone: the S button starts a game", playing !== null);
  if (!playing) return context;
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
    window.padLooks = 0;
    navigator.getGamepads = () => {
      ++window.padLooks;
      return [pad];
    };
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
  // Held, and let go, each until the game has looked at the pad twice since.
  const padLooked = async () => {
    const looks = await page.evaluate(() => window.padLooks);
    await page.waitForFunction((n) => window.padLooks >= n + 2, looks, {timeout: 10000});
  };
  const pressPad = async (button) => {
    await page.evaluate((i) => window.holdPadButton(i, true), button);
    await padLooked();
    await page.evaluate((i) => window.holdPadButton(i, false), button);
    await padLooked();
  };
  await pressPad(9);
  const playing = await untilPlay(page);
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

// The replay tool built for node reads a recording as the desktop game does: its output and
// status, and what it said on stderr.
function replayRecording(path) {
  const run = spawnSync("node", ["--no-experimental-fetch", join(buildDir, "quiventa-replay.js"),
                                 "--recording", path, "--trace"],
                       {encoding: "utf8", cwd: buildDir});
  return {status: run.status, out: run.stdout || "", err: run.stderr || ""};
}
// Drops a file holding `text` on the picture, as a player drags one from the desktop.
async function dropFile(page, name, text) {
  const transfer = await page.evaluateHandle(([fileName, fileText]) => {
    const data = new DataTransfer();
    data.items.add(new File([fileText], fileName, {type: "text/plain"}));
    return data;
  }, [name, text]);
  await page.dispatchEvent("#stage", "dragover", {dataTransfer: transfer});
  await page.dispatchEvent("#stage", "drop", {dataTransfer: transfer});
}
// The game's picture once it stays the same for a moment (a screen may still be drawing).
async function settledHash(page) {
  let last = await canvasHash(page);
  for (let i = 0; i < 40; ++i) {
    await pause(100);
    const now = await canvasHash(page);
    if (now === last) return now;
    last = now;
  }
  return last;
}
const recordingState = (page) =>
  page.evaluate(() => ({
    playingBack: !!(Module.quiventaPage && Module.quiventaPage.playingBack),
    offered: !document.getElementById("download-recording").hidden,
    note: document.getElementById("note").hidden ? "" : document.getElementById("note").textContent,
    focus: document.activeElement ? document.activeElement.id : "",
  }));
async function untilRecording(page, condition, timeoutMs, withPicture = false) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const now = {...(await state(page)), ...(await recordingState(page))};
    if (withPicture) now.picture = await canvasHash(page);
    if (condition(now)) return now;
    if (Date.now() > end) return null;
    await pause(50);
  }
}

// Recordings in the page: a game played by keys (some at random moments in play) is offered as
// a file once it ends; the file is a recording the replay tool reads, with the keys typed; dropped
// on the page it plays back to the same high-score table, and Esc stops it. A damaged file and
// one of a future version are refused with the desktop game's messages, and the game goes on.
async function recordingSession() {
  const {context, page} = await openPage({viewport: VIEWS.desktop.viewport, acceptDownloads: true},
                                         "recording");
  // Listened for from the start: the browser hands a file chooser over only once it is asked to.
  const choosers = [];
  page.on("filechooser", (chooser) => choosers.push(chooser));
  await page.goto(origin + "/", {waitUntil: "load"});
  const menu = await untilRecording(page, (now) => now.shape === "320x200" && now.waiting, 40000);
  check("recording: the menu appears, and no recording is offered before a game",
        menu !== null && !menu.offered);
  if (!menu) return context;
  const startSeconds = Math.floor(Date.now() / 1000);

  const typed = ["s"];
  await page.keyboard.press("s");
  const playing = await untilPlay(page);
  if (!playing) {
    check("recording: S starts a game", false);
    return context;
  }
  for (const key of ["ArrowLeft", "ArrowDown", "ArrowRight", "Space", "ArrowLeft"]) {
    await pause(200 + Math.floor(Math.random() * 600));
    await page.keyboard.press(key);
    typed.push(key);
  }
  const beforeEsc = await state(page);
  await page.keyboard.press("Escape");
  const asked = await until(page, (now) => now.waiting && now.keyWaits > beforeEsc.keyWaits, 5000);
  if (!asked) {
    check("recording: Esc asks whether to quit", false);
    return context;
  }
  await page.keyboard.press("y");
  typed.push("Escape", "y");
  const over = await untilRecording(
      page, (now) => now.waiting && now.keyWaits > asked.keyWaits && now.offered, 30000);
  check("recording: once the game ends, its recording is offered for download", over !== null,
        JSON.stringify(await recordingState(page)));
  if (!over) return context;
  const liveGameOver = await settledHash(page);
  await shot(page, "recording-live-game-over");
  await page.keyboard.press("Space");
  const prompt = await until(page, (now) => now.shape === "640x400" && now.nameShown, 30000);
  if (!prompt) {
    check("recording: the name is asked", false);
    return context;
  }
  await page.keyboard.type("Ada");
  await page.keyboard.press("Enter");
  typed.push("Space", "A", "d", "a", "Enter");
  const table = await until(
      page, (now) => now.shape === "320x200" && now.waiting && !now.nameShown, 10000);
  if (!table) {
    check("recording: the high-score table shows the name", false);
    return context;
  }
  const liveTable = await settledHash(page);
  await shot(page, "recording-live-table");

  // The download: the desktop game's file, read by the replay tool.
  const [download] = await Promise.all([page.waitForEvent("download"),
                                        page.click("#download-recording")]);
  const name = download.suggestedFilename();
  const text = readFileSync(await download.path(), "utf8");
  const path = join(shotsDir, "recording.qvr");
  writeFileSync(path, text);
  const lines = text.split("\n");
  const seedLine = /^seed (\d+)$/.exec(lines[1]);
  const seed = seedLine ? Number(seedLine[1]) : -1;
  const wrapped = (seed - (startSeconds & 0xFFFF) + 0x10000) % 0x10000;
  check(`recording: the download ${name} is a recording of this version, seeded from the clock`,
        /^quiventa-.*\.qvr$/.test(name) && lines[0] === "QUIVENTA recording 2 quiventa 1.0.0" &&
            seed >= 0 && (wrapped <= 5 || wrapped >= 0x10000 - 120),
        `${lines.slice(0, 3).join(" | ")}; page started at ${startSeconds & 0xFFFF}`);
  const replayed = replayRecording(path);
  check("recording: the replay tool plays the file: the game ends and the table holds the name",
        replayed.status === 0 && replayed.out.includes("game over level") &&
            /row \d+ name "ADA" score \d+ level 1\n/.test(replayed.out),
        `status ${replayed.status}: ${replayed.err}`);
  // The keys' names, in the order they were taken: each typed key once, none other.
  const keyNames = lines.slice(3).filter((line) => line && !line.startsWith("end"))
                        .map((line) => line.replace(/^[@~]\d+:/, ""));
  const expectedNames = typed.map((key) => ({ArrowLeft: "Left", ArrowRight: "Right",
                                             ArrowDown: "Down", Escape: "Esc"})[key] || key);
  check("recording: the file holds the keys typed, in order",
        JSON.stringify(keyNames.map((key) => key.toLowerCase())) ===
            JSON.stringify(expectedNames.map((key) => key.toLowerCase())),
        `${keyNames.join(" ")} vs ${expectedNames.join(" ")}`);

  // Played back on the page: the same table, standing once the keys are used up.
  await page.keyboard.press("Space");
  const backAtMenu = await until(page, (now) => now.waiting && now.keyWaits > table.keyWaits, 10000);
  if (!backAtMenu) return context;
  // Every picture the playback shows is kept, hashed as canvasHash does, however briefly shown.
  await page.evaluate(() => {
    window.picturesShown = new Set();
    const show = Module.onPicture;
    Module.onPicture = (parts) => {
      show(parts);
      const canvas = Module.canvas;
      const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      let hash = 0x811c9dc5;
      for (let i = 0; i < pixels.length; ++i) hash = Math.imul(hash ^ pixels[i], 16777619) >>> 0;
      window.picturesShown.add(hash);
    };
  });
  await dropFile(page, name, text);
  const started = await untilRecording(page, (now) => now.playingBack, 10000);
  check("recording: a recording dropped on the page plays, and the page says so",
        started !== null && started.note.includes("Esc"), JSON.stringify(await recordingState(page)));
  if (!started) return context;
  // Until it stands at the table with its keys used up.
  const played = await untilRecording(
      page, (now) => now.playingBack && now.shape === "320x200" && now.waiting, 120000);
  const pictures = new Set(await page.evaluate(() => [...window.picturesShown]));
  const playedTable = played ? await settledHash(page) : 0;
  await shot(page, "recording-played-table");
  check("recording: played back, it shows the game's own game-over screen on the way",
        pictures.has(liveGameOver), `${pictures.size} pictures seen`);
  check("recording: played back, it comes to the same high-score table as the game played",
        played !== null && playedTable === liveTable && !played.nameShown,
        `${playedTable} vs ${liveTable}`);
  const liveAgain = await state(page);
  await page.keyboard.press("Escape");
  const stopped = await untilRecording(
      page, (now) => !now.playingBack && now.shape === "320x200" && now.waiting &&
                     now.keyWaits > liveAgain.keyWaits && now.note === "", 60000);
  check("recording: Esc stops the playback and the game starts again at its menu",
        stopped !== null, JSON.stringify(await recordingState(page)));
  if (!stopped) return context;

  // Refused files: the replay tool's message is the page's, and the game goes on at its menu.
  const refusals = [
    {what: "a damaged recording", name: "damaged.qvr",
     text: [lines[0], `seed ${(seed + 1) & 0xFFFF}`, ...lines.slice(2)].join("\n"), open: "drop"},
    {what: "a recording of a future version", name: "future.qvr",
     text: text.replace("QUIVENTA recording 2 ", "QUIVENTA recording 3 "), open: "keyboard"},
  ];
  for (const refusal of refusals) {
    const refusedPath = join(shotsDir, refusal.name);
    writeFileSync(refusedPath, refusal.text);
    const tool = replayRecording(refusedPath);
    const why = tool.err.trim().replace(`quiventa-replay: ${refusedPath}: `, "");
    const before = await state(page);
    if (refusal.open === "drop") {
      await dropFile(page, refusal.name, refusal.text);
    } else {
      // Shift+Tab leaves the game for the page's button; Enter there opens the file chooser.
      await page.keyboard.press("Shift+Tab");
      const focus = (await recordingState(page)).focus;
      let chooser = null;
      if (focus === "open-recording") {
        await page.keyboard.press("Enter");
        for (let i = 0; i < 100 && !chooser; ++i, await pause(50)) chooser = choosers.shift();
      }
      const quiet = (await state(page)).keyWaits === before.keyWaits;
      check("recording: Shift+Tab reaches the button to open a recording, and Enter works it " +
                "without the game hearing either key", chooser && quiet, `focus on "${focus}"`);
      if (!chooser) return context;
      await chooser.setFiles({name: refusal.name, mimeType: "text/plain",
                              buffer: Buffer.from(refusal.text)});
    }
    const shown = await untilRecording(page, (now) => now.note !== "", 10000);
    check(`recording: ${refusal.what} is refused with the desktop game's message`,
          tool.status === 2 && why.length > 0 && shown !== null &&
              shown.note === `${refusal.name}: ${why}` && !shown.playingBack,
          `page: ${shown && shown.note}; tool: ${tool.err.trim()}`);
    await shot(page, `recording-refused-${refusal.open}`);
    await page.keyboard.press("v");
    const scores = await untilRecording(
        page, (now) => now.waiting && now.keyWaits > before.keyWaits && now.note === "", 5000);
    await page.keyboard.press("Space");
    const menuAgain = scores && await until(
        page, (now) => now.waiting && now.keyWaits > scores.keyWaits, 5000);
    check(`recording: after ${refusal.what} the game goes on (V shows the table, a key the menu)`,
          scores !== null && menuAgain !== null && !(await recordingState(page)).playingBack);
  }
  return context;
}

try {
  for (const session of [desktopSession, phoneSession, padSession, recordingSession]) {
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
