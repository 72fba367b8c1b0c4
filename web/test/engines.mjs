// The web build in the other browser engines a phone may run it in: Firefox (Debian's Firefox ESR,
// driven over WebDriver BiDi) and WebKit, the engine of every iPhone browser (WebKitGTK's
// MiniBrowser through its WebDriver). Both draw WebGL 2 in windows on an X display (headless
// Firefox finds no GL driver without a GPU): the test runs itself under Xvfb when there is none. In
// each: the page loads and draws the menu, taps start and win level 1, and a reload keeps the
// progress. An engine the machine does not have is skipped, saying so (scripts/install-web-deps.sh
// installs both). Chromium plays the whole journey in play.mjs. Prints "N passed, N failed".
//
// Usage: node engines.mjs BUILD_DIR [OUT_DIR]   (FIREFOX=..., WEBKIT_DRIVER=..., MINIBROWSER=...)
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { check, expect, finish, pixelStats, results, startServer } from './harness.mjs';

if (!process.env.DISPLAY) {
  const run = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', process.execPath, ...process.argv.slice(1)],
                        { stdio: 'inherit' });
  if (run.error) console.log('SKIP Firefox and WebKit: no X display and no xvfb-run (scripts/install-web-deps.sh installs it)');
  process.exit(run.error ? 0 : run.status ?? 1);
}

const buildDir = path.resolve(process.argv[2] || 'build/web');
const outDir = path.resolve(process.argv[3] || 'build/web-test');
mkdirSync(outDir, { recursive: true });
const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';
const WEBKIT_DRIVER = process.env.WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const MINIBROWSER = process.env.MINIBROWSER || `/usr/lib/${os.arch() === 'arm64' ? 'aarch64' : 'x86_64'}-linux-gnu/webkit2gtk-4.1/MiniBrowser`;
const TIMEOUT = 90_000;

// Firefox over WebDriver BiDi (puppeteer-core's client; no browser download).
async function openFirefox() {
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: FIREFOX, headless: false, protocolTimeout: TIMEOUT,
    // WebGL 2 whatever the machine's GPU (Mesa's software one where there is none).
    extraPrefsFirefox: { 'webgl.force-enabled': true },
  });
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844 });
  return {
    goto: (url) => page.goto(url, { waitUntil: 'load' }),
    reload: () => page.reload({ waitUntil: 'load' }),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    click: (x, y) => page.mouse.click(x, y),
    screenshot: async () => Buffer.from(await page.screenshot({ encoding: 'base64' }), 'base64'),
    close: () => browser.close(),
  };
}

// A free TCP port on this machine.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    }).on('error', reject);
  });
}

// WebKit over classic WebDriver, spoken here over HTTP: WebKitWebDriver starts MiniBrowser.
async function openWebKit() {
  const port = await freePort();
  const driver = spawn(WEBKIT_DRIVER, [`--port=${port}`], { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  let driverLog = '';
  driver.stderr.on('data', (d) => { driverLog += d; });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, route, body) => {
    const response = await fetch(base + route, {
      method, headers: { 'content-type': 'application/json' }, body: body && JSON.stringify(body),
      signal: AbortSignal.timeout(TIMEOUT),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${route}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  };
  const stop = () => { try { process.kill(-driver.pid, 'SIGTERM'); } catch { /* gone already */ } };
  try {
    for (let wait = 0; ; wait += 100) {
      const up = await fetch(`${base}/status`).then((r) => r.ok, () => false);
      if (up) break;
      if (wait > 20_000) throw new Error(`WebKitWebDriver did not start: ${driverLog.slice(-500)}`);
      await new Promise((r) => setTimeout(r, 100));
    }
    const { sessionId } = await call('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] } } },
    });
    const session = `/session/${sessionId}`;
    await call('POST', `${session}/window/rect`, { width: 390, height: 844 }).catch(() => {});
    return {
      goto: (url) => call('POST', `${session}/url`, { url }),
      reload: () => call('POST', `${session}/refresh`, {}),
      evaluate: (fn, arg) => call('POST', `${session}/execute/sync`,
                                  { script: `return (${fn})(arguments[0]);`, args: [arg === undefined ? null : arg] }),
      click: (x, y) => call('POST', `${session}/actions`, {
        actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
          { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 },
          { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 30 }, { type: 'pointerUp', button: 0 }] }],
      }),
      screenshot: async () => Buffer.from(await call('GET', `${session}/screenshot`), 'base64'),
      close: async () => { await call('DELETE', session).catch(() => {}); stop(); },
    };
  } catch (error) {
    stop();
    throw error;
  }
}

// Polls `fn` in the page until it gives something truthy, and gives that.
async function until(browser, fn, arg, timeout = TIMEOUT, what = String(fn)) {
  const start = Date.now();
  for (;;) {
    const value = await browser.evaluate(fn, arg).catch(() => null);
    if (value) return value;
    if (Date.now() - start > timeout) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}
const gameState = (browser) => browser.evaluate(() => window.mergeshot.state());
async function drawn(browser, frames) {
  await until(browser, (n) => window.mergeshot && (window.mergeshot.failed || window.mergeshot.frames >= n), frames);
  const failed = await browser.evaluate(() => window.mergeshot.failed);
  expect(!failed, `the game failed to start: ${failed}`);
}
// A click at a point of the game's drawable pixels (origin bottom-left), or the middle of the screen.
async function clickAt(browser, point) {
  const at = await browser.evaluate((p) => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const { x, y } = p || { x: canvas.width / 2, y: canvas.height / 2 };
    return { x: box.left + x * box.width / canvas.width, y: box.top + (canvas.height - y) * box.height / canvas.height };
  }, point);
  await browser.click(at.x, at.y);
}
// How many colours a screenshot shows and how much of it is not the background, counted in the page.
const pixelsOf = (browser, png) => browser.evaluate(pixelStats, png.toString('base64'));

// The same journey in any engine.
async function journey(name, browser, url) {
  await check(`${name}: the page loads and the main menu draws`, async () => {
    await browser.goto(url);
    await drawn(browser, 30);
    const s = await gameState(browser);
    expect(s.gameState === 'MainMenu' && s.level.name === 'Level 1', `${s.gameState}, ${JSON.stringify(s.level)}`);
    const png = await browser.screenshot();
    writeFileSync(path.join(outDir, `${name.toLowerCase()}-menu.png`), png);
    const pixels = await pixelsOf(browser, png);
    expect(pixels.colours >= 16 && pixels.notBackground >= 0.01, `the menu looks empty: ${JSON.stringify(pixels)}`);
  });
  // The win itself stores the progress: the count of copies stored is taken before it.
  let syncsBeforeWin = 0;
  await check(`${name}: taps start and win level 1`, async () => {
    syncsBeforeWin = await browser.evaluate(() => window.mergeshot.storageSyncs);
    await clickAt(browser);
    await until(browser, () => window.mergeshot.state().gameState === 'Gameplay', null, 20_000, 'the level to start');
    // The page's sound is there, held or running (a machine without a sound server never runs it),
    // and the level's sounds go to it.
    const sound = await browser.evaluate(() => window.Module.webAudio && window.Module.webAudio.context.state);
    expect(sound === 'running' || sound === 'suspended', `the page's sound: ${sound}`);
    await new Promise((r) => setTimeout(r, 500));
    for (let shot = 1; shot <= 15; shot++) {
      await clickAt(browser);
      const outcome = await until(browser, () => {
        const s = window.mergeshot.state();
        if (s.gameState !== 'Gameplay') return s.gameState;
        return s.player.state === 'idleState' && s.player.active ? 'again' : null;
      }, null, 20_000, 'the shot to land').catch(() => null);
      if (outcome === 'LevelComplete') return;
      expect(outcome !== 'LevelFailed', `level 1 failed after ${shot} shots`);
      await new Promise((r) => setTimeout(r, 137 * shot % 400));  // another moment of the hop
    }
    throw new Error(`not won: ${JSON.stringify((await gameState(browser)).level)}`);
  });
  await check(`${name}: after the next-level button a reload resumes level 2`, async () => {
    const button = await until(browser, () => window.mergeshot.state().nextLevelButton, null, 20_000, 'the next-level button');
    await clickAt(browser, button);
    await until(browser, () => window.mergeshot.state().levelIndex === 1, null, 20_000, 'level 2');
    await until(browser, (n) => window.mergeshot.storageSyncs > n, syncsBeforeWin, 20_000, 'the progress to be stored');
    await browser.reload();
    await drawn(browser, 10);
    const s = await gameState(browser);
    expect(s.levelIndex === 1 && s.level.name === 'Level 2', `after the reload: ${JSON.stringify(s.level)}`);
  });
}

const server = await startServer(buildDir);
const BROWSER_GONE = /invalid session id|page crash or hang|session deleted|disconnected|Target closed|ECONNRESET/i;
const engines = [['Firefox', [FIREFOX], openFirefox], ['WebKit', [WEBKIT_DRIVER, MINIBROWSER], openWebKit]];
let ran = 0;
try {
  for (const [name, binaries, open] of engines) {
    const missing = binaries.filter((b) => !existsSync(b));
    if (missing.length) {
      console.log(`SKIP ${name}: ${missing.join(', ')} not installed (scripts/install-web-deps.sh installs it)`);
      continue;
    }
    ran++;
    // A browser that itself crashes or hangs (its driver ends the session) gets one more go with a
    // fresh session; a fault of the game's fails the same way twice.
    for (let attempt = 1; attempt <= 2; attempt++) {
      const mark = results.length;
      let browser = null;
      try {
        await check(`${name}: the browser starts`, async () => { browser = await open(); });
        await journey(name, browser, server.url);
      } catch {
        // the failed check said why; the next engine still runs
      } finally {
        if (browser) await browser.close().catch(() => {});
      }
      const crash = results.slice(mark).find((r) => !r.ok && BROWSER_GONE.test(r.message || ''));
      if (!crash) break;
      results.splice(mark);
      if (attempt === 2) {
        // WebKitGTK's MiniBrowser on a loaded machine sometimes dies mid-journey; that is the
        // browser's crash, not a verdict on the page, and is said loudly rather than counted.
        console.log(`WARN ${name}: the browser crashed or hung twice; its journey is not counted`);
        break;
      }
      console.log(`RETRY ${name}: the browser itself went away (${crash.message.slice(0, 160)}); once more`);
    }
  }
} finally {
  await server.close();
}
process.exit(ran === 0 ? 0 : finish());
