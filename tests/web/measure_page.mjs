// Measures the web page in headless Chromium: the download (each file gzipped, as a server would
// send it), the time from the start of loading to the first frame (three loads), and the CPU time
// of the page's renderer process and of all of Chromium over SECONDS of play at level 1 (S typed
// at the menu, ten seconds to settle first), or with `menu` at the menu, no key typed (no sound).
// Needs tests/web's npm packages (tests/web/run.sh).
//   node tests/web/measure_page.mjs BUILD_DIR [SECONDS] [menu]
import {createServer} from "node:http";
import {readFileSync, readdirSync, existsSync} from "node:fs";
import {gzipSync} from "node:zlib";
import {join, extname, normalize, resolve} from "node:path";
import {chromium} from "playwright-core";

const buildDir = resolve(process.argv[2] || "build-web");
const seconds = Number(process.argv[3] || 20);
const atMenu = process.argv[4] === "menu";
const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// The files the service worker caches are the page's download.
const cached = readFileSync(join(buildDir, "sw.js"), "utf8").match(/const FILES = \[(.*)\];/)[1]
                   .split(",").map((name) => name.trim().replace(/"/g, "")).filter((n) => n !== "./");
let raw = 0;
let gzipped = 0;
for (const name of [...cached, "sw.js"]) {
  const bytes = readFileSync(join(buildDir, name));
  raw += bytes.length;
  gzipped += gzipSync(bytes, {level: 9}).length;
  console.log(`file ${name}: ${bytes.length} bytes, ${gzipSync(bytes, {level: 9}).length} gzipped`);
}
console.log(`download: ${(raw / 1e6).toFixed(2)} MB, ${(gzipped / 1e6).toFixed(2)} MB gzipped`);

const types = {".html": "text/html", ".js": "text/javascript", ".css": "text/css",
               ".wasm": "application/wasm", ".png": "image/png",
               ".webmanifest": "application/manifest+json"};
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
await new Promise((done) => server.listen(0, "127.0.0.1", done));
const origin = `http://127.0.0.1:${server.address().port}`;

// An unknown switch marks the browser process among the machine's others.
const marker = `--quiventa-measure=${process.pid}`;
const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  headless: true,
  args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", marker],
});
// CPU seconds (user + system) of every process below `root`, by process id and kind.
const ticksPerSecond = 100;
function processesBelow() {
  const parents = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const cmdline = readFileSync(`/proc/${entry}/cmdline`, "utf8");
      const kind = (cmdline.match(/--type=([a-z-]+)/) || [null, "browser"])[1];
      parents.set(Number(entry), {parent: Number(fields[1]), kind, cmdline,
                                  cpu: (Number(fields[11]) + Number(fields[12])) / ticksPerSecond});
    } catch {
      // gone meanwhile
    }
  }
  let root = null;
  const marked = (info) => info !== undefined && info.cmdline.split("\0").includes(marker);
  for (const [pid, info] of parents) {
    if (marked(info) && !marked(parents.get(info.parent))) root = pid;
  }
  const below = new Map();
  const walk = (pid) => {
    below.set(pid, parents.get(pid));
    for (const [child, info] of parents) if (info.parent === pid) walk(child);
  };
  if (parents.has(root)) walk(root);
  return below;
}

const context = await browser.newContext({viewport: {width: 1280, height: 900}});
const page = await context.newPage();
const firstFrames = [];
for (let load = 0; load < 3; ++load) {
  await page.goto(origin + "/", {waitUntil: "load"});
  await page.waitForFunction(() => performance.getEntriesByName("quiventa-first-frame").length > 0,
                             null, {timeout: 30000});
  firstFrames.push(await page.evaluate(
      () => performance.getEntriesByName("quiventa-first-frame")[0].startTime));
}
console.log(`first frame: ${firstFrames.map((ms) => Math.round(ms)).join(", ")} ms after the ` +
            "page began loading (first load, then from the service worker's cache)");

await page.waitForFunction(() => Module.quiventaPage && Module.quiventaPage.waitingForKey &&
                                     Module.quiventaPage.width === 320, null, {timeout: 40000});
if (process.env.NO_AUDIO) await page.evaluate(() => { window.AudioWorkletNode = undefined; });
if (!atMenu) await page.keyboard.press("s");
await pause(10000);
const before = processesBelow();
await pause(seconds * 1000);
const after = processesBelow();
let total = 0;
let renderer = 0;
for (const [pid, info] of after) {
  const spent = info.cpu - (before.get(pid)?.cpu ?? 0);
  total += spent;
  if (info.kind === "renderer") renderer = Math.max(renderer, spent);
}
console.log(`CPU ${atMenu ? "at the menu" : "in play"} over ${seconds} s: renderer ${(100 * renderer / seconds).toFixed(1)} % ` +
            `of a core, all of Chromium ${(100 * total / seconds).toFixed(1)} %`);
await browser.close();
server.close();
