// Measures the page for the record: first its goals (measure_goals.mjs), then what it takes over the wire (each kind of file, as the
// page's server sends it), the time to its first frame in headless Chromium (on loopback, and
// on a phone's connection: the network and the CPU throttled through the DevTools protocol),
// warm starts offline and on a network that never answers, a busy farm frame's cost (game
// frame and drawing apart, drawn as the page draws it and drawn whole), the CPU an idle page
// takes, the game frames a second and their spacing with the CPU slowed four times, and the
// game time a hidden page plays (HIDDEN_SECONDS, default 60). A developer's tool, not a test:
//   scripts/measure-web   (after ./play --web or ./test has built build/web)
import { spawn } from "node:child_process";
import { existsSync, readFileSync, statSync } from "node:fs";
import net from "node:net";
import path from "node:path";
import { chromium } from "playwright-core";

import { farmGoals, openOn, reloadFigures, SAVES, startGoals } from "./measure_goals.mjs";

const pageDir = process.argv[2];
const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";
// The usual mobile test profile: 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trips, CPU 4x slower.
const PHONE_NETWORK = { offline: false, latency: 150, downloadThroughput: 204800, uploadThroughput: 96000 };
const PHONE_CPU = 4;

// What the server sends for a file: the brotli copy when there is one, else gzip, else the file.
const served = (file) => [".br", ".gz", ""].map((s) => file + s).find((f) => existsSync(f));
function sizes() {
  const sw = readFileSync(path.join(pageDir, "sw.js"), "utf8");
  const kept = JSON.parse(/const FILES = (\[[^\]]*\]);/.exec(sw)[1]).map((f) => (f === "./" ? "index.html" : f.slice(2)));
  const kinds = {};
  const add = (kind, file) => {
    const full = path.join(pageDir, file);
    kinds[kind] ??= { files: 0, bytes: 0, wire: 0 };
    kinds[kind].files++;
    kinds[kind].bytes += statSync(full).size;
    kinds[kind].wire += statSync(served(full)).size;
  };
  for (const file of [...kept, "sw.js"]) {
    const kind = file.endsWith(".wasm") ? (file.startsWith("cues") ? "sound maker" : "game (wasm)")
      : file.startsWith("cues") ? "sound maker" : file.endsWith(".js") ? "scripts"
      : file.startsWith("pictures") ? "pictures (SVG)" : file.endsWith(".woff2") ? "font" : "page, manifest, icon";
    add(kind, file);
    add("the whole game", file);
  }
  return kinds;
}

async function serve() {
  const child = spawn("python3", ["-u", new URL("../../tools/serve_web.py", import.meta.url).pathname, "--port", "0",
    "--bind", "127.0.0.1", "--directory", pageDir], { stdio: ["ignore", "pipe", "ignore"] });
  const origin = await new Promise((resolve) => child.stdout.on("data", (c) => {
    const m = /port (\d+)/.exec(c.toString());
    if (m) resolve(`http://127.0.0.1:${m[1]}`);
  }));
  return { child, origin };
}
let { child: server, origin } = await serve();
const browser = await chromium.launch({ executablePath: chromiumPath, args: ["--no-sandbox"] });
const phone = (scale = 3) => browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: scale,
  hasTouch: true, isMobile: true, timezoneId: "Asia/Seoul" });
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const ms = (list) => `median ${median(list).toFixed(0)} ms (of ${list.map((t) => t.toFixed(0)).join(", ")})`;

// MEASURE=goals measures the goals alone; MEASURE=reloads the start alone.
await startGoals(browser, origin);
await reloadFigures(browser, origin);
if (process.env.MEASURE !== "reloads") await farmGoals(browser, origin);
if (process.env.MEASURE === "goals" || process.env.MEASURE === "reloads") {
  await browser.close();
  server.kill();
  process.exit(0);
}

console.log("over the wire (bytes; the files the service worker keeps, as the server sends them):");
const whole = "the whole game";
for (const [kind, s] of Object.entries(sizes()).sort(([a], [b]) => (a === whole) - (b === whole))) {
  console.log(`  ${kind.padEnd(22)} ${String(s.files).padStart(3)} files ${String(s.bytes).padStart(9)} ` +
    `${String(s.wire).padStart(9)} sent`);
}

// A cold load (new context, empty cache) to `ready`, in ms after navigation; with `throttled`,
// on a phone's connection and CPU. Also the bytes the page received up to then.
async function coldStart(throttled, scale = 3) {
  const context = await phone(scale);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  let bytes = 0;
  cdp.on("Network.loadingFinished", (e) => (bytes += e.encodedDataLength));
  if (throttled) {
    await cdp.send("Network.emulateNetworkConditions", PHONE_NETWORK);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: PHONE_CPU });
  }
  await page.goto(`${origin}/?save=fresh`);
  const first = await page.evaluate(async () => {
    await window.potatofarm.ready;
    return performance.now();
  });
  const atFirst = bytes;
  await context.close();
  return { first, atFirst };
}

for (const [what, throttled, runs] of [["on loopback", false, 5], ["on a phone's connection (1.6 Mbit/s, 150 ms, CPU 4x)", true, 3]]) {
  const list = [];
  for (let i = 0; i < runs; i++) list.push(await coldStart(throttled));
  console.log(`first frame, cold, ${what}: ${ms(list.map((r) => r.first))}; ` +
    `${median(list.map((r) => r.atFirst))} bytes received by then`);
}

// Warm starts: the page opened once, its service worker active; then offline, then on a
// network that connects but never answers (the server replaced by a silent listener).
{
  const context = await phone();
  const page = await context.newPage();
  await page.goto(`${origin}/?save=fresh&mute=1`);
  await page.evaluate(async () => {
    await window.potatofarm.ready;
    const registration = await navigator.serviceWorker.ready;
    while (!registration.active || registration.active.state !== "activated") await new Promise((r) => setTimeout(r, 50));
  });
  await page.waitForTimeout(1000);
  const start = async () => {
    await page.goto(`${origin}/?mute=1`, { waitUntil: "commit", timeout: 30000 });
    await page.waitForFunction(() => window.potatofarm, undefined, { timeout: 30000, polling: 10 });
    return page.evaluate(async () => {
      await window.potatofarm.ready;
      return performance.now();
    });
  };
  const offline = [];
  await context.setOffline(true);
  for (let i = 0; i < 5; i++) offline.push(await start());
  await context.setOffline(false);
  console.log(`first frame, warm, offline: ${ms(offline)}`);
  const port = Number(new URL(origin).port);
  server.kill();
  await new Promise((r) => server.on("exit", r));
  const held = new Set();
  const silent = net.createServer((socket) => held.add(socket));
  await new Promise((r) => silent.listen(port, "127.0.0.1", r));
  const hanging = [];
  for (let i = 0; i < 3; i++) hanging.push(await start());
  console.log(`first frame, warm, on a network that never answers: ${ms(hanging)}`);
  await context.close();
  for (const socket of held) socket.destroy();
  await new Promise((r) => silent.close(r));
  ({ child: server, origin } = await serve());
}

// CPU of the page left alone: the renderer's main-thread task time per second of wall time,
// measured over ten seconds.
async function idleCpu(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  const task = async () => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const t0 = await task(), w0 = Date.now();
  await page.waitForTimeout(10000);
  return ((await task()) - t0) / ((Date.now() - w0) / 1000);
}

for (const scale of [1, 2, 3]) {
  const context = await phone(scale);
  const page = await context.newPage();
  await page.goto(`${origin}/?save=fresh&mute=1&seed=1`);
  await page.evaluate(() => window.potatofarm.ready);
  console.log(`idle page (a new farm, no input, device scale ${scale}): ${((await idleCpu(context, page)) * 100).toFixed(1)}% of one core`);
  await context.close();
}

// A busy farm: every animal on the field and a fast tool, after ten seconds of play.
const busy = SAVES["busy farm (every animal, a fast tool)"];
for (const scale of [1, 3]) {
  const context = await phone(scale);
  const page = await context.newPage();
  await openOn(page, origin, busy);
  await page.waitForTimeout(10000); // the field fills up
  console.log(`idle page (busy farm, no input, device scale ${scale}): ${((await idleCpu(context, page)) * 100).toFixed(1)}% of one core`);
  // With the CPU slowed four times, as a phone's: game frames a second and their spacing.
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await page.waitForTimeout(2000);
  const t0 = await page.evaluate(() => performance.now());
  await page.waitForTimeout(10000);
  const spacing = await page.evaluate((from) => {
    const times = window.potatofarm.frameTimes().filter((t) => t >= from);
    const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
    return { frames: window.potatofarm.frame(), gaps, span: (times.at(-1) - times[0]) / 1000 };
  }, t0);
  const p95 = spacing.gaps[Math.floor(spacing.gaps.length * 0.95)] ?? NaN;
  const gameFps = await page.evaluate(async () => {
    const f0 = window.potatofarm.frame(), w0 = performance.now();
    await new Promise((r) => setTimeout(r, 5000));
    return ((window.potatofarm.frame() - f0) * 1000) / (performance.now() - w0);
  });
  console.log(`busy farm, CPU slowed 4x (device scale ${scale}): ${gameFps.toFixed(1)} game frames a second, ` +
    `${(spacing.gaps.length / spacing.span).toFixed(1)} refreshes with frames a second, ` +
    `interval p95 ${p95.toFixed(1)} ms, max ${spacing.gaps.at(-1)?.toFixed(1)} ms`);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });

  // Then the same field measured frame by frame (the canvas read-backs make it draw at once):
  // drawn as the page draws it (only what changed), and drawn whole every frame.
  for (const whole of [false, true]) {
    const s = await page.evaluate((w) => ({ ...window.potatofarm.measure(600, { whole: w }), dump: window.potatofarm.dump() }), whole);
    const count = (kind) => (new RegExp(`^count\\.${kind}=(\\d+)$`, "m").exec(s.dump) || [0, 0])[1];
    console.log(`busy farm frame (mean of 600 back to back, device scale ${scale}, ${whole ? "drawn whole" : "what changed"}): ` +
      `game frame ${s.simMs.toFixed(3)} ms, drawing ${s.drawMs.toFixed(3)} ms; pickups in flight: ` +
      `${+count("o_potatopic") + +count("o_sicpic") + +count("o_rubypic")}`);
  }

  await context.close();
}
// Hidden for a minute: game time against wall time. Headless Chromium keeps every page visible,
// so the page is hidden as a browser hides it: document.hidden, a visibilitychange, and no
// display refresh until it is shown again (its timers run on).
{
  const seconds = Number(process.env.HIDDEN_SECONDS || 60);
  const context = await phone(2);
  const page = await context.newPage();
  await page.addInitScript(() => {
    const real = window.requestAnimationFrame.bind(window);
    let held = [];
    window.requestAnimationFrame = (callback) => (document.hidden ? held.push(callback) : real(callback));
    window.hideFor = (hidden) => {
      Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
      if (!hidden) {
        for (const callback of held) real(callback);
        held = [];
      }
    };
  });
  await page.goto(`${origin}/?save=fresh&mute=1&seed=1`);
  await page.evaluate(() => window.potatofarm.ready);
  const from = await page.evaluate(() => {
    window.hideFor(true);
    return { frame: window.potatofarm.frame(), at: performance.now() };
  });
  await page.waitForTimeout(seconds * 1000);
  const back = await page.evaluate(async () => {
    const at = performance.now();
    window.hideFor(false);
    // Back in front: the frames still owed run in slices, one a refresh.
    let longest = 0;
    while (window.potatofarm.away().owed >= 1) {
      const t = performance.now();
      await new Promise((r) => requestAnimationFrame(r));
      longest = Math.max(longest, performance.now() - t);
    }
    return { at, frame: window.potatofarm.frame(), longest };
  });
  const away = (back.at - from.at) / 1000;
  console.log(`hidden ${away.toFixed(1)} s: ${((back.frame - from.frame) / 60).toFixed(1)} s of game time ` +
    `(${back.frame - from.frame} frames); the longest refresh after it ${back.longest.toFixed(1)} ms`);
  await context.close();
}

await browser.close();
server.kill();
