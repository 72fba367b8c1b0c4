// What the browser tests share: the phone, Debian's Chromium, the test's own server (web/serve.mjs,
// which the tests can slow down, break or switch to another build) and the steps of a check.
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
    results.push({ name, ok: false });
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

// A tap at a point of the game's drawable pixels (origin bottom-left), as a finger or the mouse.
export async function tapAt(page, point, how = 'touch') {
  const at = await page.evaluate(({ x, y }) => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return { x: box.left + x * box.width / canvas.width, y: box.top + (canvas.height - y) * box.height / canvas.height };
  }, point);
  if (how === 'touch') await page.touchscreen.tap(at.x, at.y);
  else await page.mouse.click(at.x, at.y);
}
export async function tapCentre(page, how) {
  const s = await state(page);
  await tapAt(page, { x: s.screen.width / 2, y: s.screen.height / 2 }, how);
}
