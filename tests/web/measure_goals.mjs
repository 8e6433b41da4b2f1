// The page's goals on a phone, each figure beside its goal: a late farm and a busy farm at
// device ratio 3 on 390 x 844, the main thread's and the whole renderer's and GPU's CPU at
// CPU 1x (the main thread both as the browser times its tasks and as the system counts it), the new pictures a second and their spacing at CPU 1x and 4x (with the browser's own
// floor for a canvas that size), and the start: the main-thread work before the first frame,
// the longest task of the first five seconds, and warm reloads in one tab.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";

const TICKS = Number(execFileSync("getconf", ["CLK_TCK"]).toString()) || 100;

const GOALS = {
  mainThread: 5, // % busy at CPU 1x
  processes: 15, // % of a core, renderer and GPU together, CPU 1x
  picturesPerSecond: 55, // at CPU 4x, at least
  intervalP95: 20, // ms, at CPU 4x
  workBeforeFirst: 300, // ms of main-thread work, CPU 1x
  longestTask: 200, // ms, in the first 5 s
};

export const SAVES = {
  "late farm (floor 99,999, every animal and tool)": "[save]\nf=99999\nftop=99999\npotato=1e15\nruby=99999\n" +
    "attackspeed=400\npotatoattack=50\n" +
    [1, 2, 3, 4, 5, 6, 7, 8].map((i) => `axe${i}get=1\nani${i}get=1\n`).join("") + "axe8on=1\n",
  "busy farm (every animal, a fast tool)": "[save]\nf=37\nftop=52\npotato=123456\nruby=4800\nattackspeed=400\n" +
    "potatoattack=50\naxe8get=1\nani1get=1\nani2get=1\nani3get=1\nani4get=1\nani5get=1\nani6get=1\nani7get=1\nani8get=1\n",
};

// Opens the page playing `save` (a save.ini's text), silent and with a fixed seed, once its
// first frame is up.
export async function openOn(page, origin, save) {
  await page.goto(`${origin}/?save=fresh&mute=1&frames=1`);
  await page.evaluate(() => window.potatofarm.ready);
  await page.evaluate((t) => localStorage.setItem("potatofarm/save.ini", t), save);
  await page.goto(`${origin}/?seed=1&mute=1`);
  await page.evaluate(() => window.potatofarm.ready);
}

const load = () => execFileSync("uptime").toString().trim().replace(/.*load average/, "load average");
const beside = (figure, unit, goal, atMost = true) => {
  const met = atMost ? figure <= goal : figure >= goal;
  const by = atMost ? figure - goal : goal - figure;
  return `${figure.toFixed(1)}${unit} (goal ${atMost ? "≤" : "≥"} ${goal}${unit}: ${met ? "met" : `missed by ${by.toFixed(1)}${unit}`})`;
};

const tall = (browser) => browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
  hasTouch: true, isMobile: true, timezoneId: "Asia/Seoul" });

// CPU seconds of the renderer and GPU processes so far, and of the renderers' main threads as
// the system counts them (the canvas is rasterised there, outside the tasks the browser times).
async function processSeconds(browserCdp) {
  const { processInfo } = await browserCdp.send("SystemInfo.getProcessInfo");
  const all = processInfo.filter((p) => p.type === "renderer" || p.type === "GPU").reduce((s, p) => s + p.cpuTime, 0);
  let main = 0;
  for (const p of processInfo.filter((q) => q.type === "renderer")) {
    try {
      const stat = readFileSync(`/proc/${p.id}/task/${p.id}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      main += (Number(fields[11]) + Number(fields[12])) / TICKS;
    } catch {
      main = NaN; // not Linux, or gone
    }
  }
  return { all, main };
}

// Over `seconds`: the main thread's busy share, the processes' share of a core, and the new
// pictures drawn a second with the p95 of their spacing.
async function busyFigures(page, cdp, browserCdp, seconds) {
  const task = async () => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const t0 = await task(), p0 = await processSeconds(browserCdp), w0 = Date.now();
  const from = await page.evaluate(() => performance.now());
  await page.waitForTimeout(seconds * 1000);
  const t1 = await task(), p1 = await processSeconds(browserCdp), wall = (Date.now() - w0) / 1000;
  const draws = await page.evaluate((f) => window.potatofarm.drawTimes().filter((t) => t >= f), from);
  const gaps = draws.slice(1).map((t, i) => t - draws[i]).sort((a, b) => a - b);
  return { main: ((t1 - t0) / wall) * 100, processes: ((p1.all - p0.all) / wall) * 100,
    mainThread: ((p1.main - p0.main) / wall) * 100,
    pictures: gaps.length / ((draws.at(-1) - draws[0]) / 1000), p95: gaps[Math.floor(gaps.length * 0.95)] ?? NaN };
}

// The browser's own floor: a bare canvas of the game's size at ratio 3 on 390 x 844 (1170 x
// 2079), made as the page makes its own, with 4 x 4 pixels changed every refresh and nothing
// else; its main thread, its renderer and GPU processes, and its new pictures a second and their
// spacing at CPU 1x and 4x. A goal below these figures is below what this browser can do here.
async function canvasFloor(browser, browserCdp, seconds) {
  const context = await tall(browser);
  const page = await context.newPage();
  await page.setContent(`<body style="margin:0;background:#000"><canvas style="width:390px;height:693px"></canvas>
    <script>
      const c = document.querySelector("canvas"), g = c.getContext("2d", { alpha: false, desynchronized: true });
      [c.width, c.height] = [1170, 2079];
      const draws = [];
      window.potatofarm = { drawTimes: () => draws.slice() };
      let n = 0;
      const tick = () => {
        g.fillStyle = n++ % 2 ? "#f00" : "#0f0";
        g.fillRect(10, 10, 4, 4);
        draws.push(performance.now());
        if (draws.length > 3600) draws.splice(0, 1800);
        requestAnimationFrame(tick);
      };
      tick();
    </script>`);
  await page.waitForTimeout(2000);
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  const one = await busyFigures(page, cdp, browserCdp, seconds);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await page.waitForTimeout(2000);
  const four = await busyFigures(page, cdp, browserCdp, seconds);
  await context.close();
  console.log(`  the browser's floor, a bare 1170 x 2079 canvas with 16 pixels changed a refresh: CPU 1x: main thread ` +
    `${beside(one.main, " %", GOALS.mainThread)} (its CPU ${one.mainThread.toFixed(1)} %); renderer + GPU ${beside(one.processes, " % of a core", GOALS.processes)}; ` +
    `CPU 4x: ${beside(four.pictures, " new pictures a second", GOALS.picturesPerSecond, false)}; interval p95 ` +
    `${beside(four.p95, " ms", GOALS.intervalP95)}; main thread ${four.main.toFixed(1)} %, renderer + GPU ` +
    `${four.processes.toFixed(1)} % of a core`);
}

export async function farmGoals(browser, origin, seconds = 10) {
  console.log(`the page's goals at device ratio 3 on 390 x 844 (${load()}, ${(await import("node:os")).cpus().length} cores):`);
  const browserCdp = await browser.newBrowserCDPSession();
  await canvasFloor(browser, browserCdp, seconds);
  for (const [name, save] of Object.entries(SAVES)) {
    const context = await tall(browser);
    const page = await context.newPage();
    await openOn(page, origin, save);
    await page.waitForTimeout(15000); // the field fills up, and the turned pictures are kept
    const cdp = await context.newCDPSession(page);
    await cdp.send("Performance.enable");
    // The picture in one canvas and in bands, one after the other on the same field.
    for (const bands of [4, 1]) {
      await page.evaluate((n) => window.potatofarm.bands(n), bands);
      const how = `${name}, ${bands === 1 ? "one canvas" : `${bands} bands`}`;
      const one = await busyFigures(page, cdp, browserCdp, seconds);
      console.log(`  ${how}, CPU 1x: main thread ${beside(one.main, " %", GOALS.mainThread)} ` +
        `(its CPU ${one.mainThread.toFixed(1)} %); ` +
        `renderer + GPU ${beside(one.processes, " % of a core", GOALS.processes)}; ` +
        `${one.pictures.toFixed(1)} new pictures a second, interval p95 ${one.p95.toFixed(1)} ms`);
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
      await page.waitForTimeout(2000);
      const four = await busyFigures(page, cdp, browserCdp, seconds);
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
      console.log(`  ${how}, CPU 4x: ${beside(four.pictures, " new pictures a second", GOALS.picturesPerSecond, false)}; ` +
        `interval p95 ${beside(four.p95, " ms", GOALS.intervalP95)}; main thread ${four.main.toFixed(1)} %, ` +
        `renderer + GPU ${four.processes.toFixed(1)} % of a core`);
    }
    await context.close();
  }
  console.log(`  (${load()})`);
}

// A cold start at CPU 1x: the main thread's work before the first frame, and the longest
// task in the first five seconds.
export async function startGoals(browser, origin, runs = 5) {
  const work = [], longest = [], first = [];
  for (let i = 0; i < runs; i++) {
    const context = await tall(browser);
    const page = await context.newPage();
    await page.addInitScript(() => {
      window.longTasks = [];
      new PerformanceObserver((l) => window.longTasks.push(...l.getEntries().map((e) => e.duration)))
        .observe({ type: "longtask", buffered: true });
    });
    const cdp = await context.newCDPSession(page);
    await cdp.send("Performance.enable");
    await page.goto(`${origin}/?save=fresh&mute=1`);
    const at = await page.evaluate(async () => {
      await window.potatofarm.ready;
      return performance.now();
    });
    const task = (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
    await page.waitForTimeout(Math.max(0, 5000 - at));
    longest.push(Math.max(0, ...(await page.evaluate(() => window.longTasks))));
    work.push(task * 1000);
    first.push(at);
    await context.close();
  }
  const median = (l) => [...l].sort((a, b) => a - b)[Math.floor(l.length / 2)];
  const list = (l) => l.map((t) => t.toFixed(0)).join(", ");
  console.log(`start at CPU 1x on loopback, median of ${runs} (${load()}): main-thread work before the first frame ` +
    `${beside(median(work), " ms", GOALS.workBeforeFirst)} (${list(work)}); longest task in the first 5 s ` +
    `${beside(median(longest), " ms", GOALS.longestTask)} (${list(longest)}); first frame at ${median(first).toFixed(0)} ms`);
}

// Warm starts one after another: reloads in one tab beside new tabs, each to the first frame,
// with the tab's JS heap, its documents and the renderer's memory after each, to see what grows.
export async function reloadFigures(browser, origin, runs = 6) {
  const context = await tall(browser);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  await page.goto(`${origin}/?mute=1`);
  await page.evaluate(() => window.potatofarm.ready);
  const atReady = () => page.evaluate(async () => {
    await window.potatofarm.ready;
    return performance.now();
  });
  const metric = async (name) => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === name).value;
  const reloads = [], heaps = [], documents = [];
  for (let i = 0; i < runs; i++) {
    if (process.env.RELOAD_GC) await cdp.send("HeapProfiler.collectGarbage");
    await page.reload();
    reloads.push(await atReady());
    heaps.push((await metric("JSHeapUsedSize")) / 1e6);
    documents.push(await metric("Documents"));
  }
  await page.close(); // the game runs in one tab at a time
  await new Promise((r) => setTimeout(r, 1500));
  const tabs = [];
  for (let i = 0; i < runs; i++) {
    const tab = await context.newPage();
    await tab.goto(`${origin}/?mute=1`);
    tabs.push(await tab.evaluate(async () => {
      await window.potatofarm.ready;
      return performance.now();
    }));
    await tab.close();
    await new Promise((r) => setTimeout(r, 1500));
  }
  const list = (l, d = 0) => l.map((t) => t.toFixed(d)).join(" → ");
  console.log(`warm starts to the first frame (${load()}): reloads in one tab ${list(reloads)} ms ` +
    `(JS heap after each ${list(heaps, 1)} MB; documents alive ${list(documents)}); new tabs ${list(tabs)} ms`);
  await context.close();
}
