// The page in Debian's Chromium, through playwright-core: it loads on a phone-sized screen with
// touch, draws the first frame as the native renderer does, plays the same game as the native
// runner for the same taps, resumes its save after a reload, passes the time check against
// its own server, starts sound on the first touch, and refuses what it cannot take.
//
//   node page_test.mjs   with POTATOFARM_PAGE (build/web/page), POTATOFARM_BINARY (the
//   native program) and CHROMIUM (default /usr/bin/chromium); exit 77 when one is missing.
import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, writeFileSync, rmSync } from "node:fs";
import net from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import assert from "node:assert/strict";

const pageDir = process.env.POTATOFARM_PAGE;
const nativeBinary = process.env.POTATOFARM_BINARY;
const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";
const CLOCK = "2026-12-22T12:00:00";

let chromium;
try {
  ({ chromium } = await import("playwright-core"));
} catch {
  console.log("skipped: playwright-core is not installed (scripts/install-deps runs npm ci in tests/web)");
  process.exit(77);
}
for (const [what, where] of [["the page", pageDir && path.join(pageDir, "index.html")],
  ["the native program", nativeBinary], ["Chromium", chromiumPath]]) {
  if (!where || !existsSync(where)) {
    console.log(`skipped: ${what} is not there (${where})`);
    process.exit(77);
  }
}

let server, origin, browser;
const work = mkdtempSync(path.join(tmpdir(), "potatofarm-page-"));

// The page's own server, as ./play --web serves it; port 0 picks a free one.
async function serve() {
  const child = spawn("python3", ["-u", new URL("../../tools/serve_web.py", import.meta.url).pathname, "--port", "0",
    "--bind", "127.0.0.1", "--directory", pageDir], { stdio: ["ignore", "pipe", "ignore"] });
  const at = await new Promise((resolve, reject) => {
    child.stdout.on("data", (chunk) => {
      const m = /port (\d+)/.exec(chunk.toString());
      if (m) resolve(`http://127.0.0.1:${m[1]}`);
    });
    child.on("exit", () => reject(new Error("the page's server did not start")));
  });
  return { child, origin: at };
}

before(async () => {
  ({ child: server, origin } = await serve());
  browser = await chromium.launch({
    executablePath: chromiumPath,
    args: process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [],
  });
});

after(async () => {
  await browser?.close();
  server?.kill();
  rmSync(work, { recursive: true, force: true });
});

// A phone held upright, in Korea (the time check compares Korea time).
async function phone({ scale = 2, viewport = { width: 360, height: 640 }, serviceWorkers = "allow" } = {}) {
  const context = await browser.newContext({
    viewport, deviceScaleFactor: scale, hasTouch: true, isMobile: true,
    timezoneId: "Asia/Seoul", acceptDownloads: true, serviceWorkers,
  });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  return { context, page, errors };
}

// On the real clock the time check compares the server's minute with the device's a moment
// later; a page is not started in the last seconds of a minute, where the two could differ.
async function open(page, query) {
  if (!query.includes("clock=")) {
    const intoMinute = Date.now() % 60000;
    if (intoMinute > 55000) await new Promise((r) => setTimeout(r, 61000 - intoMinute));
  }
  await page.goto(`${origin}/?${query}`);
  await page.evaluate(() => window.potatofarm.ready);
}

const state = (page) => page.evaluate(() => ({
  frame: window.potatofarm.frame(), dump: window.potatofarm.dump(), inputs: window.potatofarm.inputs(),
}));

const field = (dump, name) => new RegExp(`^${name.replace(".", "\\.")}=(.*)$`, "m").exec(dump)?.[1];

async function waitFrame(page, frame) {
  await page.waitForFunction((f) => window.potatofarm.frame() >= f, frame);
}

function native(args, saveDir) {
  const run = spawnSync(nativeBinary, ["--headless", "--mute", "--clock", CLOCK, "--save-dir", saveDir, ...args],
    { encoding: "utf8" });
  assert.equal(run.status, 0, `native runner: ${run.stderr}`);
  return run.stdout;
}

test("the first farm frame is drawn as the native renderer draws it", async () => {
  // Room below the screen for the menu button, so that the screen is drawn at its own size.
  const { context, page, errors } = await phone({ scale: 1, viewport: { width: 360, height: 684 } });
  await open(page, `seed=1&clock=${CLOCK}&save=fresh&mute=1&frames=1`);
  const shot = path.join(work, "first.png");
  native(["--seed", "1", "--frames", "1", "--screenshot", `1:${shot}`], mkdtempSync(path.join(work, "save-")));
  const png = `data:image/png;base64,${readFileSync(shot).toString("base64")}`;
  const compared = await page.evaluate(async (src) => {
    const img = new Image();
    img.src = src;
    await img.decode();
    const theirs = new OffscreenCanvas(360, 640).getContext("2d");
    theirs.drawImage(img, 0, 0);
    const a = theirs.getImageData(0, 0, 360, 640).data;
    const b = window.potatofarm.pixels().data;
    let off = 0, total = 0;
    for (let i = 0; i < a.length; i += 4) {
      const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
      total += d;
      if (d > 64) off++;
    }
    return { off: off / (a.length / 4), mean: total / (a.length / 4) };
  }, png);
  // The pictures are rasterised from the same SVG by another engine (Chromium's, not librsvg's),
  // and so is the text: edges are anti-aliased a little differently, and nothing else differs.
  // Measured: 0.88 % of the pixels off by more than 64 and a mean difference of 2.49; a picture
  // missing, misplaced or at the wrong scale is several times that.
  console.log(`first frame against the native one: ${(compared.off * 100).toFixed(2)}% of the pixels differ, ` +
    `mean difference ${compared.mean.toFixed(2)}`);
  assert.ok(compared.off < 0.015, `${(compared.off * 100).toFixed(2)}% of the pixels differ`);
  assert.ok(compared.mean < 3.5, `mean difference ${compared.mean.toFixed(2)}`);
  assert.deepEqual(errors, []);
  await context.close();
});

test("taps on the tabs and an upgrade play the same game as the native runner, and a reload resumes it", async () => {
  const { context, page, errors } = await phone({ viewport: { width: 360, height: 680 } });
  const query = `seed=5&clock=${CLOCK}&mute=1`;
  const saved = readFileSync(new URL("fixtures/rich_save.ini", import.meta.url), "utf8");
  await open(page, "save=fresh&frames=1&mute=1");
  await page.evaluate((text) => localStorage.setItem("potatofarm/save.ini", text), saved);
  await open(page, query);
  // The fixed clock fails the time check: the first tap closes its message box.
  await waitFrame(page, 25);
  const top = await page.evaluate(() => document.getElementById("screen").getBoundingClientRect().top);
  for (const [x, y] of [[180, 320], [105, 595], [180, 595], [45, 595], [270, 330], [270, 330]]) {
    await page.touchscreen.tap(x, y + top);
    await page.waitForTimeout(120);
  }
  await page.waitForTimeout(300);
  const seen = await state(page);
  assert.equal(seen.inputs.split("\n").filter(Boolean).length, 6);
  assert.equal(field(seen.dump, "potatogetlv"), "15", "two yield upgrades were bought");

  const input = path.join(work, "taps.txt");
  writeFileSync(input, seen.inputs);
  const saveDir = mkdtempSync(path.join(work, "save-"));
  writeFileSync(path.join(saveDir, "save.ini"), saved);
  const expected = native(["--seed", "5", "--frames", String(seen.frame), "--input", input, "--hold-messages",
    "--dump", "-"], saveDir);
  // The page's server answered the time request; the native run had no server to ask.
  const mine = (dump) => dump.split("\n").filter((l) => !/^o_systemsever\.(timea|reply_bytes)=/.test(l)).join("\n");
  assert.equal(mine(seen.dump), mine(expected));
  // The page's recording, the server's answer in it, replays natively to the whole dump.
  const recording = path.join(work, "page.replay");
  writeFileSync(recording, await page.evaluate(() => window.potatofarm.recording()));
  const replay = spawnSync(nativeBinary, ["--headless", "--replay", recording, "--frames", String(seen.frame),
    "--dump", "-"], { encoding: "utf8" });
  assert.equal(replay.status, 0, `native replay: ${replay.stderr}`);
  assert.match(readFileSync(recording, "utf8"), /^\d+ reply /m, "the server's answer is in the recording");
  assert.equal(seen.dump, replay.stdout);

  await page.goto(`${origin}/?${query}`);
  await page.evaluate(() => window.potatofarm.ready);
  const resumed = await state(page);
  for (const name of ["potatogetlv", "potatoget", "needpotatoget"]) {
    assert.equal(field(resumed.dump, name), field(seen.dump, name), name);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test("on a screen of another shape, the game is letterboxed and a touch lands where it shows", async () => {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    timezoneId: "Asia/Seoul",
  });
  const page = await context.newPage();
  await open(page, "seed=1&save=fresh&mute=1");
  const screen = await page.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    const c = document.getElementById("screen");
    return { left: r.left, top: r.top, width: r.width, height: r.height, pixels: c.width };
  });
  assert.equal(screen.width, 390, "as wide as the viewport");
  assert.ok(Math.abs(screen.height - (390 * 640) / 360) <= 1, "the screen's own shape");
  assert.ok(Math.abs(screen.top - (844 - screen.height) / 2) <= 1, "bars above and below");
  assert.equal(screen.pixels, 390 * 3, "drawn at device pixels");
  // The equipment tab, at (105, 595) on the game's screen; a touch in the bar below does nothing.
  const at = (x, y) => [screen.left + (x * screen.width) / 360, screen.top + (y * screen.height) / 640];
  await page.touchscreen.tap(...at(105, 595));
  await page.touchscreen.tap(screen.left + 180, screen.top + screen.height + 20);
  await page.waitForTimeout(200);
  const { dump, inputs } = await state(page);
  assert.equal(field(dump, "o_system.menu2"), "1", "the equipment tab is open");
  const taps = inputs.split("\n").filter(Boolean);
  assert.equal(taps.length, 1, "only the touch on the screen is a tap");
  const [, , x, y] = taps[0].split(" ").map(Number);
  assert.ok(Math.abs(x - 105) < 0.5 && Math.abs(y - 595) < 0.5, taps[0]);
  await context.close();
});

test("a damaged save in the browser is kept aside and the newest good backup loaded, with a message", async () => {
  const { context, page } = await phone();
  await open(page, "save=fresh&frames=1&mute=1");
  const whole = readFileSync(new URL("fixtures/rich_save.ini", import.meta.url), "utf8");
  const cut = "; potatofarm save: the [end] line below is written last\n[save]\nf=99\npotato=";
  await page.evaluate(([backup, damaged]) => {
    localStorage.setItem("potatofarm/backups/save-20261201-090000.ini", backup);
    localStorage.setItem("potatofarm/save.ini", damaged);
  }, [whole, cut]);
  const told = [];
  page.on("console", (m) => told.push(m.text()));
  await open(page, "seed=1&mute=1");
  const { dump } = await state(page);
  assert.equal(field(dump, "f"), "37", "the backup's floor");
  assert.equal(field(dump, "count.o_message"), "1", "the player is told");
  assert.ok(told.some((t) => /damaged .*kept as potatofarm\/save\.ini\.damaged-.*backup .*was loaded/.test(t)), told.join("\n"));
  const kept = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.includes(".damaged-")));
  assert.equal(kept.length, 1);
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), kept[0]), cut);
  await context.close();
});

test("the time check passes against the page's own server", async () => {
  const { context, page } = await phone();
  await open(page, "seed=2&save=fresh&mute=1");
  await waitFrame(page, 25); // the check is made in frame 20
  const { dump } = await state(page);
  assert.equal(field(dump, "correcttime"), "1");
  assert.notEqual(field(dump, "o_systemsever.timea"), "0");
  assert.equal(field(dump, "count.o_message"), undefined, "no time error");
  await context.close();
});

test("sound starts with the first touch, with music made in the page; a hidden page is silent and has saved the game", async () => {
  const { context, page } = await phone();
  await open(page, "seed=2&save=fresh");
  // Made by the touch: a context made before one is refused sound on a phone.
  assert.equal(await page.evaluate(() => window.potatofarm.stats().audio), "none");
  await page.touchscreen.tap(180, 150);
  await page.waitForFunction(() => window.potatofarm.stats().audio === "running");
  // The farm's music, made in the page, plays.
  await page.waitForFunction(() => window.potatofarm.stats().music === "sd_bgm1");

  // No frame runs between the event and the read: the save is the hiding's own.
  const setHidden = (hidden) => page.evaluate((h) => {
    localStorage.removeItem("potatofarm/save.ini");
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
    return localStorage.getItem("potatofarm/save.ini");
  }, hidden);
  assert.match((await setHidden(true)) ?? "", /^potatoget=/m, "hiding saved the game");
  await page.waitForFunction(() => window.potatofarm.stats().audio === "suspended");
  await setHidden(false);
  await page.waitForFunction(() => window.potatofarm.stats().audio === "running");
  await context.close();
});

test("the back key saves and ends the game; the save exports; a file that is not a save is refused, a save is asked about", async () => {
  // The phone's back gesture goes back in the history; Escape is the back key of a keyboard.
  for (const back of [(page) => page.goBack(), (page) => page.keyboard.press("Escape")]) {
    const { context, page } = await phone();
    await open(page, "seed=3&save=fresh&mute=1");
    await back(page);
    await page.waitForSelector("#note.shown");
    assert.equal(await page.textContent("#note-text"), "저장했습니다. 게임을 마쳤습니다.");
    assert.match(await page.evaluate(() => window.potatofarm.inputs()), /^\d+ back$/m);
    await context.close();
  }
  const { context, page } = await phone();
  await open(page, "seed=3&save=fresh&mute=1");
  await page.keyboard.press("Escape");
  await page.waitForSelector("#note.shown");
  const stored = await page.evaluate(() => localStorage.getItem("potatofarm/save.ini"));
  assert.match(stored, /^\[save\]/m);

  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#export")]);
  assert.equal(readFileSync(await download.path(), "utf8"), stored);

  const junk = path.join(work, "notes.txt");
  writeFileSync(junk, "shopping: potatoes, more potatoes\n");
  await page.setInputFiles("#import-file", junk);
  await page.waitForFunction(() => document.getElementById("note-text").textContent.includes("notes.txt"));
  // Worded once, by the game, as the menu and a link's code say it.
  assert.equal(await page.textContent("#note-text"),
    "notes.txt: 가져오지 않았습니다 (이 게임의 저장 파일이 아닙니다). 저장은 그대로입니다.");
  assert.equal(await page.evaluate(() => localStorage.getItem("potatofarm/save.ini")), stored, "the save stays");

  // A save is asked about first there too, with its farm beside this one.
  const other = path.join(work, "end.ini");
  writeFileSync(other, saveWith(12, { ftop: 700 }));
  await page.setInputFiles("#import-file", other);
  await page.waitForSelector("#menu-ask:not([hidden])");
  assert.deepEqual((await asked(page))[0], ["최고층", "1층", "700층"]);
  assert.equal(await page.evaluate(() => localStorage.getItem("potatofarm/save.ini")), stored, "nothing taken before 예");
  await page.click("#menu-ask-yes");
  await page.waitForFunction(() => document.getElementById("note-text").textContent.includes("가져왔습니다"));
  assert.match(await page.evaluate(() => localStorage.getItem("potatofarm/save.ini")), /^ftop=700$/m);
  await context.close();
});

test("what the page cannot run with is a message on the page, not a blank screen", async () => {
  const cases = [
    { query: "seed=many", message: /seed 값 'many'은\(는\) 쓸 수 없습니다/ },
    { query: "save=old", message: /^주소의 save 값 'old'은\(는\) 쓸 수 없습니다: fresh이어야 합니다$/ },
    { query: "", message: /WebAssembly/, before: () => delete window.WebAssembly },
    {
      query: "", message: /저장 공간을 쓸 수 없어/,
      before: () => Object.defineProperty(window, "localStorage", {
        get() { throw new DOMException("The user denied storage", "SecurityError"); },
      }),
    },
  ];
  for (const c of cases) {
    const { context, page } = await phone();
    if (c.before) await page.addInitScript(c.before);
    await page.goto(`${origin}/?${c.query}`);
    const failed = await page.evaluate(() => window.potatofarm.ready.then(() => "", (e) => e.message));
    assert.match(failed, c.message);
    const shown = await page.textContent("#note-text");
    assert.match(shown, c.message);
    assert.doesNotMatch(shown, /[A-Za-z]+ [A-Za-z]+|URL:/, "Korean only; the detail goes to the console");
    assert.ok(await page.isVisible("#note-text"));
    await context.close();
  }
  // A second tab on the same save would overwrite the first one's saves. (The first is opened
  // by a shared link: what a messenger adds to it is passed over.)
  const { context, page } = await phone();
  await open(page, "fbclid=IwAR0x&seed=1&save=fresh&mute=1&utm_source=kakao");
  const second = await context.newPage();
  await second.goto(`${origin}/?mute=1`);
  const failed = await second.evaluate(() => window.potatofarm.ready.then(() => "", (e) => e.message));
  assert.match(failed, /다른 탭에서 열려 있습니다/);
  await context.close();
});

test("once opened, the page starts offline", async () => {
  const { context, page } = await phone();
  await open(page, "seed=2&save=fresh&mute=1");
  // The service worker has kept every file once it is active.
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    while (!registration.active || registration.active.state !== "activated") {
      await new Promise((r) => setTimeout(r, 50));
    }
  });
  await context.setOffline(true);
  await page.reload();
  await page.evaluate(() => window.potatofarm.ready);
  assert.ok(await page.evaluate(() => window.potatofarm.frame()) > 0);
  await context.close();
});

test("the game runs 60 frames a second of display time, whatever the display's refresh", async () => {
  // The display's refresh is played by the test: each tick hands the page's frame callback a
  // time stamp, as a display of that rate would.
  const { context, page } = await phone();
  await page.addInitScript(() => {
    let waiting = [];
    window.requestAnimationFrame = (callback) => waiting.push(callback);
    window.refreshWaiting = () => waiting.length;
    window.refresh = (stamps) => {
      for (const t of stamps) {
        const now = waiting;
        waiting = [];
        for (const callback of now) callback(t);
      }
    };
  });
  await page.goto(`${origin}/?seed=1&save=fresh&mute=1`);
  // The game's loop has started (looked for on a timer: the page's refresh is ours now).
  await page.waitForFunction(() => window.refreshWaiting() > 0, undefined, { polling: 50 });
  let now = 0;
  const refresh = async (hz, seconds) => {
    const stamps = [];
    for (let i = 0; i < Math.round(hz * seconds); i++) stamps.push((now += 1000 / hz));
    const before = await page.evaluate(() => window.potatofarm.frame());
    await page.evaluate((s) => window.refresh(s), stamps);
    return (await page.evaluate(() => window.potatofarm.frame())) - before;
  };
  await refresh(60, 0.5); // starts the loop
  for (const hz of [120, 144, 60, 50, 30]) {
    const frames = await refresh(hz, 2);
    assert.ok(Math.abs(frames - 120) <= 1, `${hz} Hz ran ${frames} frames in 2 s`);
  }
  // After a stall (a hidden page, a slow phone) the game catches up a few frames, not all.
  now += 3000;
  assert.ok((await refresh(60, 1 / 60)) <= 5, "caught up at most 5 frames");
  await context.close();
});

// The display's refresh played by the test, and the page's visibility with it: a hidden page
// gets no refresh (as in a browser), while its timers run.
async function holdRefresh(page) {
  await page.addInitScript(() => {
    let waiting = [];
    window.requestAnimationFrame = (callback) => waiting.push(callback);
    window.refreshWaiting = () => waiting.length;
    let stamp = 0;
    window.refresh = (count, step = 1000 / 60) => {
      for (let i = 0; i < count; i++) {
        const now = waiting;
        waiting = [];
        stamp += step;
        for (const callback of now) callback(stamp);
      }
    };
    window.hideFor = (hidden) => {
      Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    };
  });
}

// The page's start with its refresh held by the test (holdRefresh): its first frame is run, and
// it is ready once that frame's pictures are there. The game runs no frame the test does not
// play, so what a test reads of it does not depend on the machine's speed.
async function heldReady(page) {
  await page.waitForFunction(() => {
    if (!window.refreshWaiting || window.refreshWaiting() === 0) return false;
    if (window.potatofarm.frame() < 1) window.refresh(1);
    return window.potatofarm.frame() >= 1;
  }, undefined, { polling: 20 });
  await page.evaluate(() => window.potatofarm.ready);
}

async function refreshTo(page, frame) {
  await page.waitForFunction(() => window.refreshWaiting() > 0, undefined, { polling: 20 });
  while ((await page.evaluate(() => window.potatofarm.frame())) < frame) {
    await page.evaluate(() => window.refresh(1));
  }
}

test("the time check takes a reply that comes within its 20 frames, not one that comes after", async () => {
  for (const { replyAt, passes } of [{ replyAt: 0, passes: true }, { replyAt: 12, passes: true }, { replyAt: 30, passes: false }]) {
    const { context, page } = await phone();
    await holdRefresh(page);
    let release;
    const answered = new Promise((resolve) => (release = resolve));
    await page.route((url) => url.pathname === "/", async (route) => {
      if (route.request().method() !== "HEAD") return route.continue();
      const reply = await route.fetch();
      await answered;
      await route.fulfill({ response: reply });
    });
    const intoMinute = Date.now() % 60000;
    if (intoMinute > 50000) await new Promise((r) => setTimeout(r, 61000 - intoMinute));
    await page.goto(`${origin}/?seed=2&save=fresh&mute=1`);
    await refreshTo(page, replyAt);
    // No frame runs until the page has the reply: the refresh is the test's.
    await Promise.all([page.waitForResponse((r) => r.request().method() === "HEAD"), release()]);
    await page.waitForTimeout(100);
    await refreshTo(page, 40);
    const { dump } = await state(page);
    assert.equal(field(dump, "correcttime"), passes ? "1" : "0", `reply at frame ${replyAt}`);
    assert.equal(field(dump, "count.o_message"), passes ? undefined : "1", `reply at frame ${replyAt}: time error`);
    assert.notEqual(field(dump, "o_systemsever.timea"), "0", `reply at frame ${replyAt} was read`);
    await context.close();
  }
});

const backupKey = (stamp, reason = "") => `potatofarm/backups/save-${stamp}${reason ? `-${reason}` : ""}.ini`;
const saveWith = (floor, { ftop = 52, potato = 123456, ruby = 4800 } = {}) =>
  readFileSync(new URL("fixtures/rich_save.ini", import.meta.url), "utf8").replace(/^f=\d+$/m, `f=${floor}`)
    .replace(/^ftop=\d+$/m, `ftop=${ftop}`).replace(/^potato=\d+$/m, `potato=${potato}`).replace(/^ruby=\d+$/m, `ruby=${ruby}`);

// The menu's question: its table of this game beside the copy, row by row ([name, now, copy]).
const asked = (page) => page.$$eval("#menu-ask-compare tbody tr", (rows) => rows.map((r) =>
  [...r.children].map((c) => c.textContent)));

test("of several backups the newest good one is loaded, and rotation keeps the newest ten", async () => {
  // Stored out of their order: the browser's key order is not the names'.
  const stamps = ["20261205-090000", "20261201-090000", "20261210-090000", "20261203-090000", "20261207-090000",
    "20261202-090000", "20261209-090000", "20261204-090000", "20261206-090000", "20261208-090000"];
  const damaged = "; potatofarm save: the [end] line below is written last\n[save]\nf=99\npotato=";
  {
    const { context, page } = await phone();
    await open(page, "save=fresh&frames=1&mute=1");
    await page.evaluate(([stamps, texts, damaged]) => {
      localStorage.clear();
      stamps.forEach((s, i) => localStorage.setItem(`potatofarm/backups/save-${s}.ini`, texts[i]));
      localStorage.setItem("potatofarm/backups/save-20261211-090000.ini", damaged); // the newest is damaged
      localStorage.setItem("potatofarm/save.ini", damaged);
    }, [stamps, stamps.map((s) => saveWith(Number(s.slice(6, 8)))), damaged]);
    await open(page, "seed=1&mute=1&frames=2");
    assert.equal(field((await state(page)).dump, "f"), "10", "the backup of the 10th, the newest whole one");
    await context.close();
  }
  {
    const { context, page } = await phone();
    await open(page, "save=fresh&frames=1&mute=1");
    await page.evaluate(([stamps, backup, save]) => {
      localStorage.clear();
      for (const s of stamps) localStorage.setItem(`potatofarm/backups/save-${s}.ini`, backup);
      localStorage.setItem("potatofarm/save.ini", save);
    }, [stamps, saveWith(20), saveWith(21)]);
    // Backs up at start (a save unlike the newest backup): eleven, and the oldest goes.
    await open(page, "seed=1&mute=1&frames=2");
    const kept = await page.evaluate(() => Object.keys(localStorage)
      .filter((k) => /backups\/save-\d{8}-\d{6}(-\d{6})?\.ini$/.test(k)));
    assert.equal(kept.length, 10, kept.join("\n"));
    assert.ok(!kept.includes(backupKey("20261201-090000")), "the oldest went");
    assert.ok(kept.includes(backupKey("20261202-090000")) && kept.includes(backupKey("20261210-090000")));
    await context.close();
  }
});

test("with the storage full at start, the game plays from its save and says saving is refused", async () => {
  const { context, page } = await phone();
  await open(page, "save=fresh&frames=1&mute=1");
  await page.evaluate((save) => localStorage.setItem("potatofarm/save.ini", save), saveWith(23));
  await page.addInitScript(() => {
    Storage.prototype.setItem = function () {
      throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    };
  });
  const told = [];
  page.on("console", (m) => told.push(m.text()));
  await open(page, "seed=1&mute=1&frames=1");
  const { dump } = await state(page);
  assert.equal(field(dump, "f"), "23", "the save it read");
  assert.equal(field(dump, "count.o_message"), "1", "a message box at once");
  assert.ok(told.some((t) => /would not store potatofarm\/save\.ini/.test(t)), told.join("\n"));
  await page.click("#menu-button");
  assert.ok(await page.isVisible("#menu-failing"), "the menu says so too");
  await context.close();
});

const menuOpen = async (page) => {
  await page.click("#menu-button");
  await page.waitForSelector("#menu.shown");
};

test("from the menu: export the save, import one, restore a restore point, each asked first; the game plays on meanwhile", async () => {
  const { context, page } = await phone({ viewport: { width: 390, height: 844 } });
  await page.addInitScript(() => {
    navigator.storage.persist = async () => false; // a browser that will not keep the storage
  });
  await open(page, "save=fresh&frames=1&mute=1");
  await page.evaluate((save) => localStorage.setItem("potatofarm/save.ini", save),
    saveWith(31, { ftop: 77, potato: 2500000000, ruby: 130000 }));
  await holdRefresh(page);
  await page.goto(`${origin}/?seed=4&mute=1`);
  await heldReady(page);
  const before = await page.evaluate(() => window.potatofarm.frame());
  await menuOpen(page);
  await page.evaluate(() => window.refresh(3));
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#menu-export")]);
  const exported = readFileSync(await download.path(), "utf8");
  assert.match(exported, /^f=31$/m);
  assert.equal(exported, await page.evaluate(() => localStorage.getItem("potatofarm/save.ini")), "the save as stored now");
  assert.ok(await page.evaluate(() => window.potatofarm.frame()) > before, "the game played on");
  assert.equal(await page.evaluate(() => window.potatofarm.inputs()), "", "no touch reached the game");

  // The browser refused to keep the storage for good (asked at the first save): the menu says so.
  await page.click("#menu-close");
  await menuOpen(page);
  assert.ok(await page.isVisible("#menu-stored"));

  const junk = path.join(work, "menu-notes.txt");
  writeFileSync(junk, "not a save\n");
  await page.setInputFiles("#menu-import-file", junk);
  await page.waitForSelector("#menu-told:not([hidden])");
  assert.equal(await page.textContent("#menu-told"),
    "menu-notes.txt: 가져오지 않았습니다 (이 게임의 저장 파일이 아닙니다). 저장은 그대로입니다.");
  assert.match(await page.evaluate(() => localStorage.getItem("potatofarm/save.ini")), /^f=31$/m, "the save stays");

  // A save file is asked about first, with what it holds beside this game; no keeps this game.
  const other = path.join(work, "save.ini");
  writeFileSync(other, saveWith(44));
  await page.setInputFiles("#menu-import-file", other);
  await page.waitForSelector("#menu-ask:not([hidden])");
  assert.deepEqual(await asked(page), [["최고층", "77층", "52층"], ["감자", "25억", "12만"], ["루비", "13만", "4800"]]);
  await page.click("#menu-ask-no");
  assert.match(await page.evaluate(() => localStorage.getItem("potatofarm/save.ini")), /^f=31$/m, "declined: the save stays");
  await page.setInputFiles("#menu-import-file", other);
  await Promise.all([page.waitForNavigation(), page.click("#menu-ask-yes")]);
  await heldReady(page);
  assert.equal(field((await state(page)).dump, "f"), "44", "the game goes on from the import");
  assert.match(page.url(), /[?&]mute=1/, "started again with its parameters");

  // A restore asks too: the numbers are the copy's (the save before the import), not the game's.
  await menuOpen(page);
  const listed = await page.$$eval("#menu-kept li", (rows) => rows.map((r) => r.textContent));
  const at = listed.findIndex((t) => /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d · 가져오기 전/.test(t));
  assert.ok(at >= 0, listed.join("\n"));
  const restore = `#menu-kept li:nth-child(${at + 1}) button`;
  await page.click(restore);
  await page.waitForSelector("#menu-ask:not([hidden])");
  assert.deepEqual(await asked(page), [["최고층", "52층", "77층"], ["감자", "12만", "25억"], ["루비", "4800", "13만"]]);
  await page.click("#menu-ask-no");
  await page.evaluate(() => window.refresh(3));
  assert.equal(field((await state(page)).dump, "f"), "44", "no restore without 예");
  await page.click(restore);
  await Promise.all([page.waitForNavigation(), page.click("#menu-ask-yes")]);
  await heldReady(page);
  assert.equal(field((await state(page)).dump, "f"), "31", "the save before the import");
  await menuOpen(page);
  assert.match(await page.textContent("#menu-kept"), /복원 전/, "the save restored over is a restore point");
  await context.close();
});

test("the menu's save code moves the farm by its link, asked first; declined or mistyped, nothing changes", async () => {
  const fresh = async (floor, held) => {
    const opened = await phone();
    await open(opened.page, "save=fresh&frames=1&mute=1");
    await opened.page.evaluate((save) => localStorage.setItem("potatofarm/save.ini", save), saveWith(floor, held));
    await holdRefresh(opened.page); // from here on the game runs only the frames the test plays
    return opened;
  };
  const stored = (page) => page.evaluate(() => localStorage.getItem("potatofarm/save.ini"));
  const { context, page } = await fresh(31);
  await page.goto(`${origin}/?mute=1`);
  await heldReady(page);
  await menuOpen(page);
  const code = await page.inputValue("#menu-code");
  assert.match(code, /^[^\s#&]{20,}$/);
  await page.waitForSelector("#menu-qr[data-link]"); // drawn once its generator has come
  assert.equal(await page.getAttribute("#menu-qr", "data-link"), `${origin}/#import=${code}`);
  const dark = await page.evaluate(() => {
    const c = document.getElementById("menu-qr");
    const px = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let i = 0; i < px.length; i += 4) n += px[i] < 128 ? 1 : 0;
    return n / (px.length / 4);
  });
  assert.ok(dark > 0.2 && dark < 0.6, `the QR code is drawn (${dark} of it dark)`);
  await context.close();

  // A fresh phone opens the link: asked, accepted, it plays the farm of the code.
  const to = await fresh(5, { ftop: 9, potato: 70, ruby: 0 });
  await to.page.goto(`${origin}/#import=${code}`);
  await to.page.waitForSelector("#menu-ask:not([hidden])");
  assert.match(await to.page.textContent("#menu-ask"), /저장 코드/);
  assert.deepEqual(await asked(to.page), [["최고층", "9층", "52층"], ["감자", "70", "12만"], ["루비", "0", "4800"]]);
  assert.equal(field(await to.page.evaluate(() => window.potatofarm.dump()), "f"), "5", "nothing taken before the answer");
  // The page starts again (a new document: the fragment's removal alone is a navigation too).
  await Promise.all([to.page.waitForEvent("load"), to.page.click("#menu-ask-yes")]);
  await heldReady(to.page);
  assert.equal(new URL(to.page.url()).hash, "", "started again without the code");
  assert.equal(field(await to.page.evaluate(() => window.potatofarm.dump()), "f"), "31");
  assert.match(await stored(to.page), /^f=31$/m);
  await menuOpen(to.page);
  assert.match(await to.page.textContent("#menu-kept"), /가져오기 전/, "the save it replaced is a restore point");
  await to.context.close();

  // Declined: the fragment goes and the game plays on; a mistyped code is refused in Korean.
  const keep = await fresh(5);
  await keep.page.goto(`${origin}/?mute=1#import=${code}`);
  await keep.page.click("#menu-ask-no");
  assert.equal(await keep.page.isVisible("#menu"), false);
  assert.equal(new URL(keep.page.url()).hash, "");
  assert.match(keep.page.url(), /\?mute=1$/);
  const mistyped = code.slice(0, 8) + (code[8] === "A" ? "B" : "A") + code.slice(9);
  await keep.page.goto(`${origin}/?mute=1#import=${mistyped}`);
  await keep.page.waitForSelector("#menu-told:not([hidden])");
  assert.equal(await keep.page.isVisible("#menu-ask"), false, "nothing to answer for a code that is refused");
  const told = await keep.page.textContent("#menu-told");
  assert.match(told, /^저장 코드: 가져오지 않았습니다 \([^a-zA-Z]+\)\. 저장은 그대로입니다\.$/);
  assert.match(await stored(keep.page), /^f=5$/m);
  assert.equal(field(await keep.page.evaluate(() => window.potatofarm.dump()), "f"), "5");
  await keep.context.close();
});

test("the menu's recording downloads and replays natively to the page's game, and in another page's menu on a copy", async () => {
  const { context, page } = await phone();
  await open(page, `save=fresh&seed=7&clock=${CLOCK}&mute=1&frames=90`);
  await waitFrame(page, 25);
  const top = await page.evaluate(() => document.getElementById("screen").getBoundingClientRect().top);
  for (const [x, y] of [[180, 320], [105, 595], [180, 320]]) {
    await page.touchscreen.tap(x, y + top);
    await page.waitForTimeout(60);
  }
  await waitFrame(page, 90);
  const seen = await state(page);
  await menuOpen(page);
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#menu-recording")]);
  assert.match(download.suggestedFilename(), /^potatofarm-\d{8}-\d{6}\.replay$/);
  const file = path.join(work, download.suggestedFilename());
  await download.saveAs(file);
  assert.match(readFileSync(file, "utf8"), /^\d+ tap /m, "the taps are in it");
  const replay = spawnSync(nativeBinary, ["--headless", "--replay", file, "--dump", "-"], { encoding: "utf8" });
  assert.equal(replay.status, 0, `native replay: ${replay.stderr}`);
  assert.equal(replay.stdout, seen.dump);
  await context.close();

  // Opened in another player's menu, it plays to the same game, paced as the window paces it,
  // on its own copy of its save: the player's storage is the same before and after.
  const watcher = await phone();
  await open(watcher.page, "save=fresh&frames=1&mute=1");
  await watcher.page.evaluate((save) => localStorage.setItem("potatofarm/save.ini", save), saveWith(31));
  await open(watcher.page, "mute=1");
  const storage = () => watcher.page.evaluate(() => JSON.stringify(Object.keys(localStorage).sort()
    .map((k) => [k, localStorage.getItem(k)])));
  const refused = async (name, text, why) => {
    const bad = path.join(work, name);
    writeFileSync(bad, text);
    await menuOpen(watcher.page);
    await watcher.page.setInputFiles("#menu-watch-file", bad);
    await watcher.page.waitForSelector("#menu-told:not([hidden])");
    assert.match(await watcher.page.textContent("#menu-told"), why);
    assert.equal(await watcher.page.evaluate(() => window.potatofarm.watching()), null);
    await watcher.page.click("#menu-close");
  };
  const recorded = readFileSync(file, "utf8");
  await refused("other.replay", recorded.replace(/^program .*$/m, "program potatofarm 0.0 (git 000000000000)"),
    /^other\.replay: 재생하지 않았습니다 \(다른 버전의 게임이 만든 기록이라 같은 게임이 되지 않습니다 \(2번째 줄\)\)\.$/);
  await refused("format.replay", recorded.replace(/^potatofarm replay \d+$/m, "potatofarm replay 99"),
    /다른 형식의 기록입니다 \(1번째 줄\)/);
  const cut = recorded.split("\n").slice(0, -2).join("\n") + "\n";
  await refused("cut.replay", cut, /^cut\.replay: 재생하지 않았습니다 \(손상된 기록입니다 \(\d+번째 줄\)\)\.$/);

  await menuOpen(watcher.page);
  await watcher.page.setInputFiles("#menu-watch-file", file);
  await watcher.page.waitForSelector("#watch");
  const kept = await storage();
  assert.match(kept, /f=31/);
  await watcher.page.click("#watch-pause");
  const at = (await watcher.page.evaluate(() => window.potatofarm.watching())).frame;
  await watcher.page.waitForTimeout(200);
  assert.equal((await watcher.page.evaluate(() => window.potatofarm.watching())).frame, at, "paused");
  await watcher.page.click("#watch-step");
  await watcher.page.waitForFunction((f) => window.potatofarm.watching().frame === f + 1, at);
  await watcher.page.click("#watch-faster");
  await watcher.page.click("#watch-slower");
  await watcher.page.click("#watch-faster");
  assert.equal((await watcher.page.evaluate(() => window.potatofarm.watching())).speed, 2);
  await watcher.page.click("#watch-pause");
  await watcher.page.waitForFunction(() => window.potatofarm.watching().finished);
  const watched = await watcher.page.evaluate(() => window.potatofarm.watching());
  assert.deepEqual([watched.frame, watched.last, watched.astray], [90, 90, ""]);
  assert.equal(await watcher.page.evaluate(() => window.potatofarm.dump()), seen.dump, "the same game as recorded");
  assert.equal(await storage(), kept, "the player's storage untouched by the replay");
  await Promise.all([watcher.page.waitForEvent("load"), watcher.page.click("#watch-end")]);
  await watcher.page.evaluate(() => window.potatofarm.ready);
  assert.equal(field(await watcher.page.evaluate(() => window.potatofarm.dump()), "f"), "31", "the player's game again");
  await watcher.context.close();
});

test("the menu's sound settings are kept as settings.ini keeps them; the back key closes the menu", async () => {
  const { context, page } = await phone();
  await open(page, "seed=1&save=fresh");
  await menuOpen(page);
  await page.click("#menu-sound");
  await page.fill("#menu-music_volume", "40");
  await page.dispatchEvent("#menu-music_volume", "input");
  await page.fill("#menu-effects_volume", "0");
  await page.dispatchEvent("#menu-effects_volume", "input");
  assert.equal(await page.evaluate(() => localStorage.getItem("potatofarm/settings.ini")),
    "[settings]\nmute=1\nmusic_volume=40\neffects_volume=0\nnumber_notation=korean\nkeep_screen_on=0\nmenu_sign_shown=1\n");
  await page.reload();
  await page.evaluate(() => window.potatofarm.ready);
  await menuOpen(page);
  assert.match(await page.textContent("#menu-sound"), /꺼짐/);
  assert.equal(await page.inputValue("#menu-music_volume"), "40");
  assert.equal(await page.inputValue("#menu-effects_volume"), "0");
  // The stored text is read as the window reads its settings.ini: a bad value keeps its default
  // and is told on the console, a value the window reads is read.
  await page.evaluate(() => localStorage.setItem("potatofarm/settings.ini",
    "[settings]\r\nmute = 0\r\nmusic_volume=40.0\r\neffects_volume=250\r\n"));
  const told = [];
  page.on("console", (m) => told.push(m.text()));
  await page.reload();
  await page.evaluate(() => window.potatofarm.ready);
  await menuOpen(page);
  assert.match(await page.textContent("#menu-sound"), /켜짐/);
  assert.equal(await page.inputValue("#menu-music_volume"), "40");
  assert.equal(await page.inputValue("#menu-effects_volume"), "100");
  assert.ok(told.some((t) => /settings\.ini: effects_volume takes a whole number from 0 to 100, not '250'/.test(t)),
    told.join("\n"));
  // The back key closes the menu, and the game plays on.
  await page.keyboard.press("Escape");
  await page.waitForSelector("#menu", { state: "hidden" });
  assert.equal(await page.evaluate(() => window.potatofarm.inputs()), "", "the game got no back key");
  await context.close();
});

test("the menu's notation reaches the game at once and is kept for the next start; the link's goes over it", async () => {
  const { context, page } = await phone();
  await open(page, "seed=1&save=fresh&mute=1");
  await menuOpen(page);
  assert.match(await page.textContent("#menu-notation"), /한국식 1234만 \(/);
  await page.click("#menu-notation");
  assert.match(await page.textContent("#menu-notation"), /1\.23e20 꼴 \(/);
  assert.match(await page.evaluate(() => localStorage.getItem("potatofarm/settings.ini")), /\nnumber_notation=scientific\n/);
  assert.match(await page.evaluate(() => window.potatofarm.recording()), /\n\d+ game-settings number_notation=scientific\n/);
  await page.reload();
  await page.evaluate(() => window.potatofarm.ready);
  assert.match(await page.evaluate(() => window.potatofarm.recording()), /\n0 game-settings number_notation=scientific\n/,
    "read from the stored settings at start");
  await page.goto(`${origin}/?seed=1&mute=1&notation=korean`);
  await page.evaluate(() => window.potatofarm.ready);
  assert.doesNotMatch(await page.evaluate(() => window.potatofarm.recording()), /game-settings/, "the link's notation");
  await context.close();
});

test("hidden, the game plays on from a timer without drawing, and catches up on its return", async () => {
  const { context, page } = await phone();
  await holdRefresh(page);
  await page.goto(`${origin}/?seed=1&save=fresh&mute=1`);
  await refreshTo(page, 30);
  await page.evaluate(() => window.potatofarm.ready);
  const from = await page.evaluate(() => {
    window.hideFor(true);
    window.draws = 0;
    const draw = CanvasRenderingContext2D.prototype.drawImage;
    CanvasRenderingContext2D.prototype.drawImage = function (...a) {
      window.draws++;
      return draw.apply(this, a);
    };
    return { frame: window.potatofarm.frame(), at: performance.now() };
  });
  await page.waitForTimeout(4000);
  const back = await page.evaluate(() => {
    const hiddenFrames = window.potatofarm.frame(), draws = window.draws;
    window.hideFor(false);
    window.refresh(1);
    return { hiddenFrames, frame: window.potatofarm.frame(), at: performance.now(), draws };
  });
  const seconds = (back.at - from.at) / 1000;
  assert.ok(back.hiddenFrames - from.frame >= 60 * (seconds - 1.1), `played ${back.hiddenFrames - from.frame} frames while hidden`);
  assert.ok(back.frame - from.frame >= Math.floor(60 * seconds) - 2,
    `${back.frame - from.frame} frames of game time over ${seconds.toFixed(2)} s away`);
  assert.equal(back.draws, 0, "nothing drawn while hidden");
  await context.close();
});

test("the menu button is in reach beside or below the screen, whatever the screen's shape", async () => {
  // A phone's own shape, a screen a little wider or taller than the game's, and ones whose bar
  // below the game, split above and below it, is too thin on each side to hold the button.
  for (const viewport of [{ width: 390, height: 844 }, { width: 400, height: 640 }, { width: 420, height: 700 },
    { width: 380, height: 710 }, { width: 300, height: 560 }, { width: 360, height: 640 }]) {
    const { context, page } = await phone({ viewport });
    await open(page, "save=fresh&frames=1&mute=1");
    const [button, screen] = await page.evaluate(() => ["menu-button", "screen"]
      .map((id) => document.getElementById(id).getBoundingClientRect().toJSON()));
    const at = `${viewport.width} x ${viewport.height}`;
    assert.ok(button.width >= 44 && button.height >= 44, `${at}: a button a thumb can find (${button.width} x ${button.height})`);
    assert.ok(button.left >= 0 && button.top >= 0 && button.right <= viewport.width && button.bottom <= viewport.height,
      `${at}: the button at ${JSON.stringify(button)}`);
    const over = button.left < screen.right && button.right > screen.left && button.top < screen.bottom &&
      button.bottom > screen.top;
    assert.ok(!over, `${at}: the button over the game`);
    await context.close();
  }
});

// The boxes of the tab labels as the page draws them on its canvas, in CSS pixels, the last of
// each (watched from the page's start).
async function watchTabLabels(page) {
  await page.addInitScript(() => {
    const labels = new Set(["채집", "장비", "동물", "감자의탑"]);
    window.tabLabels = {};
    const fillText = CanvasRenderingContext2D.prototype.fillText;
    CanvasRenderingContext2D.prototype.fillText = function (text, x, y, ...rest) {
      if (labels.has(text) && this.canvas.classList.contains("band")) {
        const m = this.getTransform(), t = this.measureText(text), r = this.canvas.getBoundingClientRect();
        const cx = (px) => r.left + ((m.a * px + m.e) * r.width) / this.canvas.width;
        const cy = (py) => r.top + ((m.d * py + m.f) * r.height) / this.canvas.height;
        window.tabLabels[text] = { left: cx(x - t.actualBoundingBoxLeft), right: cx(x + t.actualBoundingBoxRight),
          top: cy(y - t.actualBoundingBoxAscent), bottom: cy(y + t.actualBoundingBoxDescent) };
      }
      return fillText.call(this, text, x, y, ...rest);
    };
  });
}

const overlaps = (a, b) => a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
const box = (page, selector) => page.$eval(selector, (e) => e.getBoundingClientRect().toJSON());

test("a watched recording shows its state over the game, clear of the tab labels and the menu button, at every phone's shape", async () => {
  const maker = await phone();
  await open(maker.page, `save=fresh&seed=3&clock=${CLOCK}&mute=1&frames=40`);
  await waitFrame(maker.page, 40);
  const file = path.join(work, "shapes.replay");
  writeFileSync(file, await maker.page.evaluate(() => window.potatofarm.recording()));
  await maker.context.close();
  for (const viewport of [{ width: 360, height: 640 }, { width: 360, height: 780 }, { width: 375, height: 667 },
    { width: 390, height: 844 }, { width: 412, height: 915 }, { width: 430, height: 932 }, { width: 430, height: 640 }]) {
    const at = `${viewport.width} x ${viewport.height}`;
    const { context, page } = await phone({ viewport, scale: 3 });
    await watchTabLabels(page);
    await holdRefresh(page);
    await page.goto(`${origin}/?save=fresh&mute=1`);
    await heldReady(page);
    await menuOpen(page);
    await page.setInputFiles("#menu-watch-file", file);
    await page.waitForSelector("#watch");
    await page.evaluate(() => window.refresh(2));
    const states = [await page.textContent("#watch-state")];
    for (const id of ["#watch-faster", "#watch-faster", "#watch-faster", "#watch-faster"]) await page.click(id);
    states.push(await page.textContent("#watch-state"));
    for (let i = 0; i < 5; i++) await page.click("#watch-slower");
    await page.click("#watch-pause");
    states.push(await page.textContent("#watch-state"));
    assert.deepEqual(states, ["재생 중 ×1", "재생 중 ×8", "일시정지 ×¼"], at);

    const labels = await page.evaluate(() => window.tabLabels);
    assert.deepEqual(Object.keys(labels).sort(), ["감자의탑", "동물", "장비", "채집"], `${at}: the tab labels drawn`);
    const bar = await box(page, "#watch"), button = await box(page, "#menu-button"), screen = await box(page, "#screen");
    assert.ok(bar.left >= screen.left && bar.right <= screen.right && bar.top >= screen.top, `${at}: the bar over the game`);
    for (const [name, label] of Object.entries(labels)) assert.ok(!overlaps(bar, label), `${at}: the bar over ${name}`);
    assert.ok(!overlaps(bar, button), `${at}: the bar under the menu button`);
    for (const id of ["#watch-pause", "#watch-step", "#watch-slower", "#watch-faster", "#watch-end"]) {
      const b = await box(page, id);
      assert.ok(b.left >= bar.left && b.right <= bar.right && b.bottom <= bar.bottom, `${at}: ${id} inside the bar`);
    }
    await page.click("#watch-pause");
    for (let i = 0; i < 3; i++) await page.click("#watch-faster");
    await page.waitForFunction(() => {
      window.refresh(1);
      return window.potatofarm.watching().finished;
    }, undefined, { polling: 20 });
    assert.equal(await page.textContent("#watch-state"), "기록이 끝났습니다. 끝내기나 뒤로 가기로 닫습니다", at);
    await context.close();
  }
});

test("the page's own boxes break Korean between words, and the save's code is shown whole", async () => {
  const { context, page } = await phone({ viewport: { width: 360, height: 640 } });
  await open(page, "save=fresh&frames=1&mute=1");
  // A grown save: its amounts long numbers, so that its code is as long as a late game's.
  let n = 0;
  const grown = saveWith(99999).replace(/^(potato|ruby|sic2|need\w+|potatoget|potatoattack|secsic2)=\d+$/gm,
    (line, key) => `${key}=${1.2345678901234567e37 * (1 + ++n / 7)}`);
  await page.evaluate((save) => localStorage.setItem("potatofarm/save.ini", save), grown);
  await open(page, "mute=1&frames=1");
  await menuOpen(page);
  const code = await page.$eval("#menu-code", (e) => ({ length: e.value.length, scroll: e.scrollHeight, shown: e.clientHeight }));
  assert.ok(code.length > 200, `a long code (${code.length})`);
  assert.ok(code.scroll <= code.shown, `the code box shows all of it (${code.scroll} > ${code.shown})`);
  await page.click("#menu-close");
  // Every element with Korean of its own in the menu, the sign, the note and the watch bar.
  const file = path.join(work, "words.replay");
  writeFileSync(file, await page.evaluate(() => window.potatofarm.recording()));
  await menuOpen(page);
  await page.setInputFiles("#menu-watch-file", file);
  await page.waitForSelector("#watch");
  const broken = await page.evaluate(() => [...document.querySelectorAll("#menu *, #menu-sign, #note *, #watch *")]
    .filter((e) => [...e.childNodes].some((c) => c.nodeType === Node.TEXT_NODE && /[가-힣]/.test(c.textContent)))
    .filter((e) => getComputedStyle(e).wordBreak !== "keep-all").map((e) => `${e.tagName}#${e.id}: ${e.textContent}`));
  assert.deepEqual(broken, []);
  await context.close();
});

test("화면 켜 두기 holds the screen on while the game is shown, is kept, and is said plainly where there is no wake lock", async () => {
  // A browser with the lock, counted (headless Chromium may not grant the real one).
  const { context, page } = await phone();
  await page.addInitScript(() => {
    window.locks = { taken: 0, held: 0 };
    Object.defineProperty(navigator, "wakeLock", { configurable: true, value: { request: async (type) => {
      if (type !== "screen") throw new TypeError(type);
      window.locks.taken++;
      window.locks.held++;
      const sentinel = new EventTarget();
      sentinel.release = async () => {
        window.locks.held--;
        sentinel.dispatchEvent(new Event("release"));
      };
      return sentinel;
    } } });
  });
  await holdRefresh(page);
  await page.goto(`${origin}/?save=fresh&mute=1`);
  await heldReady(page);
  // The first save kept: a sign points to the menu, once.
  await page.waitForSelector("#menu-sign:not([hidden])");
  const locks = () => page.evaluate(() => window.locks);
  assert.deepEqual(await locks(), { taken: 0, held: 0 }, "off until the player turns it on");
  await menuOpen(page);
  assert.equal(await page.isVisible("#menu-sign"), false, "the sign goes once the menu is open");
  assert.equal(await page.textContent("#menu-wake"), "화면 켜 두기: 꺼짐");
  await page.click("#menu-wake");
  await page.waitForFunction(() => window.locks.held === 1);
  assert.equal(await page.textContent("#menu-wake"), "화면 켜 두기: 켜짐");
  await page.evaluate(() => window.hideFor(true));
  await page.waitForFunction(() => window.locks.held === 0);
  await page.evaluate(() => window.hideFor(false));
  await page.waitForFunction(() => window.locks.held === 1 && window.locks.taken === 2);
  assert.match(await page.evaluate(() => localStorage.getItem("potatofarm/settings.ini")), /^keep_screen_on=1$/m);
  // Kept: a new start takes the lock at once, and shows no sign again.
  await page.reload();
  await heldReady(page);
  await page.waitForFunction(() => window.locks.held === 1);
  assert.equal(await page.isVisible("#menu-sign"), false);
  await context.close();

  // Without the lock: the switch cannot be turned on, and the menu says why in Korean.
  const without = await phone();
  await without.page.addInitScript(() => {
    delete Navigator.prototype.wakeLock;
  });
  await open(without.page, "save=fresh&frames=1&mute=1");
  await menuOpen(without.page);
  assert.equal(await without.page.isDisabled("#menu-wake"), true);
  assert.match(await without.page.textContent("#menu-wake-note"), /^이 브라우저는 화면을 켜 두는 기능이 없습니다/);
  assert.ok(await without.page.isVisible("#menu-wake-note"));
  await without.context.close();
});

test("starting again after a game begun from a save=fresh link goes on from its save", async () => {
  const { context, page } = await phone();
  await open(page, "save=fresh&frames=1&mute=1");
  await page.evaluate((save) => localStorage.setItem("potatofarm/save.ini", save), saveWith(31));
  await open(page, "seed=5&save=fresh&mute=1");
  const restorePoints = () => page.evaluate(() => Object.keys(localStorage).filter((k) => k.includes("before-fresh")).length);
  assert.equal(await restorePoints(), 1, "the farm it replaced is kept");
  await page.keyboard.press("Escape");
  await page.waitForSelector("#note.shown");
  const saved = await page.evaluate(() => localStorage.getItem("potatofarm/save.ini"));
  await Promise.all([page.waitForNavigation(), page.click("#again")]);
  await page.evaluate(() => window.potatofarm.ready);
  assert.doesNotMatch(page.url(), /save=/);
  assert.match(page.url(), /seed=5/, "with the link's other parameters");
  assert.equal(await restorePoints(), 1, "not begun afresh again");
  assert.equal(field(await page.evaluate(() => window.potatofarm.dump()), "f"), field(saved, "f"));
  await context.close();
});

test("a phone held sideways shows a hint to turn it upright; a tablet or a desktop window plays as it is", async () => {
  const cases = [
    { what: "phone", viewport: { width: 844, height: 390 }, touch: true, hint: true },
    { what: "tablet", viewport: { width: 1024, height: 768 }, touch: true, hint: false },
    { what: "desktop", viewport: { width: 1000, height: 600 }, touch: false, hint: false },
  ];
  for (const c of cases) {
    const context = await browser.newContext({ viewport: c.viewport, hasTouch: c.touch, isMobile: c.touch,
      deviceScaleFactor: 2, timezoneId: "Asia/Seoul" });
    const page = await context.newPage();
    await open(page, "seed=1&save=fresh&mute=1");
    assert.equal(await page.isVisible("#sideways"), c.hint, c.what);
    if (c.hint) assert.match(await page.textContent("#sideways"), /세로로/);
    const height = await page.evaluate(() => document.getElementById("screen").getBoundingClientRect().height);
    assert.equal(height, c.viewport.height, `${c.what}: the game as large as fits`);
    await context.close();
  }
});

test("drawing only what changed leaves the same picture as drawing it whole", async () => {
  // Past floor 100 the item pickups turn as they fly.
  const { context, page } = await phone({ scale: 3 });
  await open(page, "save=fresh&frames=1&mute=1");
  await page.evaluate((save) => localStorage.setItem("potatofarm/save.ini", save), saveWith(120));
  await holdRefresh(page);
  await page.goto(`${origin}/?seed=1&mute=1`);
  await refreshTo(page, 2);
  await page.evaluate(() => window.potatofarm.ready);
  // Pixels that differ from a whole redraw by more than the rounding of filtered edges.
  const offFromWhole = () => page.evaluate(() => {
    const drawn = window.potatofarm.pixels().data;
    window.potatofarm.redrawWhole();
    const whole = window.potatofarm.pixels().data;
    let off = 0;
    for (let i = 0; i < drawn.length; i += 4) {
      const d = Math.max(Math.abs(drawn[i] - whole[i]), Math.abs(drawn[i + 1] - whole[i + 1]), Math.abs(drawn[i + 2] - whole[i + 2]));
      if (d > 24) off++;
    }
    return off;
  });
  let partial = 0;
  for (let round = 0; round < 6; round++) {
    // Taps on the field, so that tools fly, numbers rise and pickups come and go.
    await page.touchscreen.tap(180, 200 + round * 20);
    await page.evaluate(() => window.refresh(45));
    if (await page.evaluate(() => window.potatofarm.drawnAreas() !== null)) partial++;
    assert.equal(await offFromWhole(), 0, `round ${round}: pixels differ from a whole redraw`);
  }
  assert.ok(partial >= 3, `only ${partial} of 6 frames were drawn in parts`);
  await context.close();
});

// The page's files by their plain names, as the page itself reads them from index.html.
function pageFiles() {
  const html = readFileSync(path.join(pageDir, "index.html"), "utf8");
  return JSON.parse(/<script id="page-files" type="application\/json">(.*?)<\/script>/.exec(html)[1]);
}

test("the first screen loads only what it draws, compressed and kept; a loading note until it is whole", async () => {
  const files = pageFiles();
  for (const save of ["fresh", "rich"]) {
    // No service worker: it would answer from its copy, past the test's hold on the pictures.
    const { context, page, errors } = await phone({ scale: 3, serviceWorkers: "block" });
    if (save === "rich") {
      await open(page, "save=fresh&frames=1&mute=1");
      const saved = readFileSync(new URL("fixtures/rich_save.ini", import.meta.url), "utf8");
      await page.evaluate((text) => localStorage.setItem("potatofarm/save.ini", text), saved);
    }
    // The first pictures are held back a while: the note shows and the canvas stays black.
    let release;
    const held = new Promise((r) => (release = r));
    await page.route(`**/${files["pictures-first.json"]}`, async (route) => {
      await held;
      await route.continue();
    });
    const asked = [];
    page.on("response", (r) => asked.push({ url: new URL(r.url()).pathname.slice(1), headers: r.headers() }));
    await page.goto(`${origin}/?seed=1&mute=1${save === "fresh" ? "&save=fresh" : ""}`);
    await page.waitForFunction(() => window.potatofarm.frame() > 3);
    assert.equal(await page.textContent("#note-text"), "불러오는 중…");
    assert.ok(await page.isVisible("#note-text"), `the loading note is up (${save} save)`);
    const lit = () => page.evaluate(() => {
      const d = window.potatofarm.pixels().data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] || d[i + 1] || d[i + 2]) n++;
      return n;
    });
    assert.equal(await lit(), 0, "nothing is drawn before its pictures are there");
    release();
    // Which files were asked for before the first frame was up, by the page's own clock.
    const upToReady = await page.evaluate(async () => {
      await window.potatofarm.ready;
      const at = performance.now();
      return performance.getEntriesByType("resource").filter((e) => e.startTime < at)
        .map((e) => new URL(e.name).pathname.slice(1));
    });
    await page.waitForTimeout(500); // the rest comes
    assert.ok(!(await page.isVisible("#note-text")), "the note goes with the first frame");
    assert.ok((await lit()) > 0);
    assert.ok(upToReady.includes(files["pictures-first.json"]));
    for (const later of ["pictures-later.json", "cues.wasm", "js/cue_worker.js"]) {
      assert.ok(!upToReady.includes(files[later]), `${later} waits for the first frame (${save} save): ${upToReady}`);
    }
    assert.ok(asked.some((a) => a.url === files["pictures-later.json"]), "and then comes");
    assert.ok(!asked.some((a) => /\.(wav|ogg)$|^pictures(@\dx)?\//.test(a.url)), "no sound file, no picture strip");
    // Compressed, and versioned names kept for good; the page itself is asked for each time.
    const wasm = asked.find((a) => a.url === files["potatofarm.wasm"]);
    assert.match(wasm.headers["content-encoding"] ?? "", /^(br|gzip)$/);
    assert.match(wasm.headers["cache-control"], /immutable/);
    assert.match(asked.find((a) => a.url === "" || a.url.startsWith("?")).headers["cache-control"], /no-cache/);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test("the sounds are made in the page, sample for sample those of the game's WAV files", async () => {
  const sounds = path.join(path.dirname(nativeBinary), "assets", "sounds");
  const files = pageFiles();
  const { context, page } = await phone();
  await open(page, "seed=1&save=fresh&mute=1");
  const made = await page.evaluate((f) => new Promise((resolve, reject) => {
    const worker = new Worker(f["js/cue_worker.js"]);
    const cues = {};
    worker.onmessage = ({ data }) => {
      if (data.failed) reject(new Error(data.failed));
      else if (data.done) resolve(cues);
      else cues[data.cue] = { rate: data.rate, samples: data.samples ? Array.from(data.samples) : null };
    };
    worker.postMessage({ want: "sd_bgm2" }); // asked for first, made first
    worker.postMessage({ start: { script: new URL(f["cues.js"], location.href).href,
      wasm: new URL(f["cues.wasm"], location.href).href } });
  }), files);
  const wavs = readdirSync(sounds).filter((n) => n.endsWith(".wav"));
  assert.ok(wavs.length > 20);
  assert.equal(Object.keys(made)[0], "sd_bgm2");
  assert.deepEqual(Object.keys(made).sort(), wavs.map((n) => n.replace(/\.wav$/, "")).sort());
  for (const wav of wavs) {
    const bytes = readFileSync(path.join(sounds, wav));
    const cue = made[wav.replace(/\.wav$/, "")];
    assert.equal(cue.rate, bytes.readUInt32LE(24), `${wav}: rate`);
    const data = new Int16Array(bytes.buffer.slice(bytes.byteOffset + 44, bytes.byteOffset + bytes.length));
    assert.equal(cue.samples.length, data.length, `${wav}: length`);
    assert.ok(cue.samples.every((v, i) => v === data[i]), `${wav}: the same samples`);
  }
  await context.close();
});

test("installed, the page starts from what it kept when the network connects but never answers", async () => {
  const own = await serve();
  const port = Number(new URL(own.origin).port);
  const { context, page } = await phone();
  await page.goto(`${own.origin}/?seed=2&save=fresh&mute=1`);
  await page.evaluate(() => window.potatofarm.ready);
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    while (!registration.active || registration.active.state !== "activated") {
      await new Promise((r) => setTimeout(r, 50));
    }
  });
  own.child.kill();
  await new Promise((r) => own.child.on("exit", r));
  // Takes every connection on the same port and says nothing.
  const held = new Set();
  const silent = net.createServer((socket) => held.add(socket));
  await new Promise((r) => silent.listen(port, "127.0.0.1", r));
  try {
    await page.goto(`${own.origin}/?seed=2&mute=1`, { waitUntil: "commit", timeout: 15000 });
    await page.waitForFunction(() => window.potatofarm && window.potatofarm.frame() > 0, undefined, { timeout: 15000 });
    assert.ok(await page.evaluate(() => window.potatofarm.ready.then(() => true)));
  } finally {
    await context.close();
    for (const socket of held) socket.destroy();
    silent.close();
  }
});

test("the page's server keeps to its folder and answers the time check's HEAD with a Date", async () => {
  const head = await fetch(`${origin}/`, { method: "HEAD" });
  assert.equal(head.status, 200);
  assert.ok(!Number.isNaN(Date.parse(head.headers.get("date"))));
  // fetch() would tidy the dots away; a raw request keeps them.
  const raw = (line) => new Promise((resolve) => {
    const socket = net.connect(Number(new URL(origin).port), "127.0.0.1", () => socket.write(`${line}\r\nHost: x\r\nConnection: close\r\n\r\n`));
    let text = "";
    socket.on("data", (d) => (text += d));
    socket.on("end", () => resolve(text.split(" ")[1]));
  });
  assert.equal(await raw("GET /../../../etc/passwd HTTP/1.1"), "400");
  assert.equal(await raw("GET /%2e%2e/index.html HTTP/1.1"), "400");
  assert.equal(await raw("GET /no-such-file.js HTTP/1.1"), "404");
});
