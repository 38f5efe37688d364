import {createServer} from "node:http";
import {mkdtempSync, readFileSync, readdirSync, existsSync} from "node:fs";
import {tmpdir} from "node:os";
import {join, extname, normalize} from "node:path";
import {chromium} from "playwright-core";
const buildDir = process.argv[2];
const types = {".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm"};
const server = createServer((q, r) => { const p = normalize(new URL(q.url, "http://x").pathname);
  const f = join(buildDir, p === "/" ? "index.html" : p); if (!existsSync(f)) { r.writeHead(404).end(); return; }
  r.writeHead(200, {"Content-Type": types[extname(f)] || "application/octet-stream"}); r.end(readFileSync(f)); });
await new Promise((res) => server.listen(0, "127.0.0.1", res));
const origin = `http://127.0.0.1:${server.address().port}`;
const profile = mkdtempSync(join(tmpdir(), "qm-"));
const mobile = process.argv[3] === "mobile";
const ctx = await chromium.launchPersistentContext(profile, {executablePath: "/usr/bin/chromium", headless: true,
  viewport: mobile ? {width: 412, height: 860} : {width: 1280, height: 900}, hasTouch: mobile, isMobile: mobile,
  args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"]});
const page = ctx.pages()[0];
function cpuTicks() { let t = 0; for (const pid of readdirSync("/proc").filter((d) => /^\d+$/.test(d))) {
  try { const cmd = readFileSync(`/proc/${pid}/cmdline`, "utf8"); if (!cmd.includes(profile) || !cmd.includes("--type=renderer")) continue;
    const f = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" "); t += +f[11] + +f[12]; } catch {} } return t; }
async function cpu(ms) { const a = cpuTicks(); await new Promise((r) => setTimeout(r, ms)); return ((cpuTicks() - a) / 100) / (ms / 1000) * 100; }
await page.goto(origin + "/");
await page.waitForFunction(() => window.Module && Module.quiventaPage && Module.quiventaPage.waitingForKey, null, {timeout: 60000});
console.log("first frame", await page.evaluate(() => performance.getEntriesByName("quiventa-first-frame")[0].startTime));
await page.screenshot({path: `/tmp/webmeasure/page-${mobile ? "mobile" : "desktop"}.png`});
if (!mobile) {
  console.log("renderer CPU at menu %", (await cpu(5000)).toFixed(1));
  await page.keyboard.press("s");
  await new Promise((r) => setTimeout(r, 6000));
  console.log("renderer CPU in play %", (await cpu(10000)).toFixed(1));
}
await ctx.close(); server.close();
