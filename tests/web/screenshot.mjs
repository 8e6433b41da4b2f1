// The README's picture of the page: Chromium at a phone's size (390 x 844), a game in progress.
//   node tests/web/screenshot.mjs PAGE_DIR OUT.png   (scripts/screenshot-web runs it)
import { spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { chromium } from "playwright-core";

const [pageDir, out] = process.argv.slice(2);
const server = spawn("python3", ["-u", new URL("../../tools/serve_web.py", import.meta.url).pathname, "--port", "0",
  "--bind", "127.0.0.1", "--directory", pageDir], { stdio: ["ignore", "pipe", "ignore"] });
const origin = await new Promise((resolve) => server.stdout.on("data", (c) => {
  const m = /port (\d+)/.exec(c.toString());
  if (m) resolve(`http://127.0.0.1:${m[1]}`);
}));
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  args: ["--no-sandbox"] });
const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1,
  hasTouch: true, isMobile: true, timezoneId: "Asia/Seoul" });
const page = await context.newPage();
await page.goto(`${origin}/?save=fresh&mute=1&frames=1`);
await page.evaluate(() => window.potatofarm.ready);
const save = readFileSync(new URL("fixtures/rich_save.ini", import.meta.url), "utf8");
await page.evaluate((t) => localStorage.setItem("potatofarm/save.ini", t), save);
await page.goto(`${origin}/?seed=4&mute=1`);
await page.evaluate(() => window.potatofarm.ready);
await page.waitForTimeout(3000);
await page.screenshot({ path: out });
await browser.close();
server.kill();
