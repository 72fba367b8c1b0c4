// What the browser tests share: the phone, Debian's Chromium, the test's own server (web/serve.mjs,
// which the tests can slow down, break or switch to another build) and the steps of a check.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serveBuild } from '../serve.mjs';

// A phone: 390 x 844 CSS pixels at 3 device pixels each, touch first.
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const STEP_TIMEOUT = 60_000;

export const results = [];
// Runs one named check; `needed` checks stop the run when they fail (the next steps build on them).
// WEB_TEST_ONLY=regex runs only the checks whose names match.
export async function check(name, body, { needed = true } = {}) {
  if (process.env.WEB_TEST_ONLY && !new RegExp(process.env.WEB_TEST_ONLY).test(name)) return;
  const started = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`PASS ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    results.push({ name, ok: false, message: error.message });
    console.log(`FAIL ${name}: ${error.message}`);
    if (needed) throw error;
  }
}
export function expect(condition, message) {
  if (!condition) throw new Error(message);
}
// Prints the tally and gives the exit code.
export function finish() {
  const passed = results.filter((r) => r.ok).length;
  console.log(`${passed} passed, ${results.length - passed} failed`);
  return passed === results.length && results.length > 0 ? 0 : 1;
}

// The test's server for `root`; `options` as serveBuild takes them, changeable while it runs.
export async function startServer(root, options = {}) {
  const settings = { root: path.resolve(root), ...options };
  const server = serveBuild(settings);
  const port = await server.listen();
  return { settings, served: server.served, url: `http://127.0.0.1:${port}/`, close: () => server.close() };
}

// The start of a test file's run (`node FILE.mjs BUILD_DIR [OUT_DIR]`): the folder for its
// screenshots, the test's server for the build and Debian's Chromium.
export async function startRun() {
  const outDir = path.resolve(process.argv[3] || 'build/web-test');
  mkdirSync(outDir, { recursive: true });
  const server = await startServer(path.resolve(process.argv[2] || 'build/web'));
  return { outDir, server, browser: await launchChromium() };
}

export function launchChromium() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // WebGL 2 in software, and a browser that talks to nobody but the test's server.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           // a phone's rule for sound: none before the player's first touch
           '--autoplay-policy=user-gesture-required'],
    ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
  });
}

export const state = (page) => page.evaluate(() => window.mergeshot.state());
export const until = (page, fn, arg, timeout = STEP_TIMEOUT) =>
  page.waitForFunction(fn, arg, { timeout, polling: 50 });

// Waits until the game has drawn `count` frames of this page load.
export async function framesDrawn(page, count) {
  await until(page, (n) => window.mergeshot && (window.mergeshot.failed || window.mergeshot.frames >= n), count);
  const failed = await page.evaluate(() => window.mergeshot.failed);
  expect(!failed, `the game failed to start: ${failed}`);
}

// Where a point of the game's drawable pixels (origin bottom-left) is on the page.
const pageAt = (page, point) => page.evaluate(({ x, y }) => {
  const canvas = document.getElementById('canvas');
  const box = canvas.getBoundingClientRect();
  return { x: box.left + x * box.width / canvas.width, y: box.top + (canvas.height - y) * box.height / canvas.height };
}, point);
// A tap at a point of the game's drawable pixels, as a finger or the mouse.
export async function tapAt(page, point, how = 'touch') {
  const at = await pageAt(page, point);
  if (how === 'touch') await page.touchscreen.tap(at.x, at.y);
  else await page.mouse.click(at.x, at.y);
}
export async function tapCentre(page, how) {
  const s = await state(page);
  await tapAt(page, { x: s.screen.width / 2, y: s.screen.height / 2 }, how);
}

// A UI element below the game's UI as a player sees it (shown, its words, its colour, where a
// tap reaches it), null when the path names nothing.
export const ui = (page, elementPath) => page.evaluate((p) => window.mergeshot.ui(p), elementPath);
// Taps the UI element at `elementPath` once a tap can reach it (its screen faded in, nothing over it),
// with a finger that rests on the glass a tenth of a second as a player's does.
const touchSessions = new WeakMap();
export async function tapUi(page, elementPath) {
  await until(page, (p) => { const e = window.mergeshot.ui(p); return e && e.tap; }, elementPath, 20_000)
    .catch(async () => { throw new Error(`no tap reaches ${elementPath}: ${JSON.stringify(await ui(page, elementPath))}`); });
  await page.waitForTimeout(250);  // the screen's fade finishes
  const at = await pageAt(page, (await ui(page, elementPath)).tap);
  if (!touchSessions.has(page)) touchSessions.set(page, await page.context().newCDPSession(page));
  const cdp = touchSessions.get(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y }] });
  await page.waitForTimeout(100);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
// Shoots with taps in the middle of the screen, each once the ball is back, until the level ends:
// gives 'LevelComplete' or 'LevelFailed' and the shots it took. A tap the game turns down (the ball
// not ready) is tried again and not counted.
export async function shootToTheEnd(page, most = 40) {
  const ended = (s) => s.gameState === 'LevelComplete' || s.gameState === 'LevelFailed';
  let shots = 0;
  for (let tap = 1; shots < most && tap <= 3 * most; tap++) {
    const before = await state(page);
    if (ended(before)) return { end: before.gameState, shots };
    await tapCentre(page, 'touch');
    const taken = await until(page, (left) => {
      const s = window.mergeshot.state();
      return s.gameState !== 'Gameplay' || s.player.state !== 'idleState' || s.level.shotsLeft !== left;
    }, before.level.shotsLeft, 3000).then(() => true, () => false);
    if (taken) shots++;
    const outcome = await until(page, () => {
      const s = window.mergeshot.state();
      if (s.gameState === 'LevelComplete' || s.gameState === 'LevelFailed') return s.gameState;
      return s.player && s.player.state === 'idleState' && s.player.active ? 'again' : null;
    }, null, 15_000).catch(() => null);
    const result = outcome && await outcome.jsonValue();
    if (result && result !== 'again') return { end: result, shots };
    await page.waitForTimeout(137 * tap % 400);  // another moment of the hop
  }
  // The last shot's end may come a moment after the ball is back.
  const end = await until(page, () => ['LevelComplete', 'LevelFailed'].includes(window.mergeshot.state().gameState)
    && window.mergeshot.state().gameState, null, 5000).then((h) => h.jsonValue(), () => null);
  if (end) return { end, shots };
  throw new Error(`the level did not end in ${shots} shots: ${JSON.stringify((await state(page)).level)}`);
}

// Run in the page: how many colours a PNG screenshot (base64) shows, how much of it is not its
// most common colour (the background), and the box (in pixels) of what stands out from that
// colour clearly, as a text's ink does.
export async function pixelStats(base64) {
  const image = new Image();
  image.src = 'data:image/png;base64,' + base64;
  await image.decode();
  const canvas = document.createElement('canvas');
  canvas.width = image.width;
  canvas.height = image.height;
  const g = canvas.getContext('2d');
  g.drawImage(image, 0, 0);
  const data = g.getImageData(0, 0, image.width, image.height).data;
  const counts = new Map();
  for (let i = 0; i < data.length; i += 4) {
    const key = (data[i] >> 3) << 10 | (data[i + 1] >> 3) << 5 | data[i + 2] >> 3;
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const total = data.length / 4;
  const background = [...counts].reduce((a, b) => (b[1] > a[1] ? b : a))[0];
  const back = [(background >> 10) << 3, (background >> 5 & 31) << 3, (background & 31) << 3];
  const ink = { left: Infinity, right: -1, top: Infinity, bottom: -1 };
  for (let i = 0; i < data.length; i += 4) {
    if (Math.abs(data[i] - back[0]) + Math.abs(data[i + 1] - back[1]) + Math.abs(data[i + 2] - back[2]) < 120) continue;
    const x = (i / 4) % image.width, y = Math.floor(i / 4 / image.width);
    ink.left = Math.min(ink.left, x), ink.right = Math.max(ink.right, x), ink.top = Math.min(ink.top, y), ink.bottom = Math.max(ink.bottom, y);
  }
  return { width: image.width, height: image.height, colours: counts.size,
           notBackground: 1 - Math.max(...counts.values()) / total,
           ink: ink.right < 0 ? { width: 0, height: 0 } : { width: ink.right - ink.left + 1, height: ink.bottom - ink.top + 1 } };
}

// The end of a test file's run: the last lines of each page's log when a check failed (`error` a
// failure outside the checks), the browser and the server closed; exits with the tally.
export async function endRun(error, logs, browser, server) {
  if (error && !results.some((r) => !r.ok)) results.push({ name: 'setup', ok: false }), console.log(`FAIL: ${error.stack}`);
  if (results.some((r) => !r.ok)) for (const log of logs) console.log(log.slice(-30).join('\n'));
  await browser.close();
  await server.close();
  process.exit(finish());
}
