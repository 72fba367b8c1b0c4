// The life around the game on real phones and real networks, each fault against the test's own
// server: a new build after an old one (the browser keeping the old files), downloads cut off
// mid-way, a slow download, no storage or storage that never answers, two open tabs, a page sent to
// the background, a phone that lets the sound start only from a finished touch, no WebGL 2, and
// what reaches the console. Prints "N passed, N failed".
//
// Usage: node faults.mjs BUILD_DIR [OUT_DIR]   (Debian's /usr/bin/chromium, or CHROMIUM=...)
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { appendFileSync, cpSync, readFileSync, rmSync, utimesSync, readdirSync, statSync } from 'node:fs';
import path from 'node:path';
import {
  PHONE, check, expect, finish, framesDrawn, launchChromium, startServer, state, tapCentre, until,
} from './harness.mjs';

const buildDir = path.resolve(process.argv[2] || 'build/web');
const outDir = path.resolve(process.argv[3] || 'build/web-test');
const webDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const GAME_FILES = ['mergeshot.js', 'mergeshot.wasm', 'mergeshot.data'];

const browser = await launchChromium();
const server = await startServer(buildDir);

// A fresh phone (no stored files, no service worker) with `init` run in the page before its own
// scripts; the page's console lines are kept.
async function phone(init, arg) {
  const context = await browser.newContext(PHONE);
  if (init) await context.addInitScript(init, arg);
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
  return { context, page, log };
}
const statusOf = (page) => page.evaluate(() => {
  const box = document.getElementById('status');
  const button = box.querySelector('button');
  return { text: box.querySelector('.text').textContent, shown: getComputedStyle(box).display !== 'none',
           button: !button || button.hidden ? null : button.textContent };
});
const sha256 = (file) => createHash('sha256').update(readFileSync(file)).digest('hex');

function setAllTimes(dir, date) {
  for (const name of readdirSync(dir)) {
    const file = path.join(dir, name);
    if (statSync(file).isDirectory()) setAllTimes(file, date);
    utimesSync(file, date, date);
  }
}

try {
  await check('a new build is fetched whole past the browser\'s copies and takes over when the player accepts it', async () => {
    // Build A as a plain static server sends it: Last-Modified a day ago and no Cache-Control, so
    // the browser may keep its files for hours without asking.
    const buildA = path.join(outDir, 'build-a');
    const buildB = path.join(outDir, 'build-b');
    rmSync(buildA, { recursive: true, force: true });
    rmSync(buildB, { recursive: true, force: true });
    cpSync(buildDir, buildA, { recursive: true });
    setAllTimes(buildA, new Date(Date.now() - 86_400_000));
    // Build B: other code (a comment more) and another wasm (a custom section more), sealed as a
    // build is.
    cpSync(buildA, buildB, { recursive: true });
    appendFileSync(path.join(buildB, 'mergeshot.js'), '\n// the next build\n');
    appendFileSync(path.join(buildB, 'mergeshot.wasm'), Buffer.from([0, 8, 1, 0x62, ...Buffer.from('next b')]));
    const buildNameB = execFileSync('python3', [path.join(webDir, 'finish_build.py'), webDir, buildB]).toString().trim();

    const ab = await startServer(buildA, { plain: true });
    const { context, page } = await phone();
    await page.goto(ab.url);
    await framesDrawn(page, 10);
    const buildNameA = await page.evaluate(() => window.mergeshot.build);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await until(page, () => navigator.serviceWorker.controller !== null);

    ab.settings.root = buildB;
    await page.reload();
    await framesDrawn(page, 10);
    expect(await page.evaluate(() => window.mergeshot.build) === buildNameA, 'the running game changed build under the player');
    await until(page, () => !document.querySelector('#notice button').hidden, null, 30_000).catch(() => {
      throw new Error('no "Update ready" came');
    });
    const offer = await page.evaluate(() => document.querySelector('#notice button').textContent);
    expect(offer === 'Update ready', `the offer says "${offer}"`);
    await Promise.all([page.waitForNavigation(), page.getByRole('button', { name: 'Update ready' }).click()]);
    await framesDrawn(page, 10);
    expect(await page.evaluate(() => window.mergeshot.build) === buildNameB, 'the new build did not take over');
    // The store holds build B only, every file B's own.
    const stored = await page.evaluate(async (names) => {
      const keys = await caches.keys();
      const store = await caches.open(keys.find((k) => k.startsWith('mergeshot-')));
      const hashes = {};
      for (const name of names) {
        const body = await (await store.match(name)).arrayBuffer();
        hashes[name] = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', body)),
                                  (b) => b.toString(16).padStart(2, '0')).join('');
      }
      return { keys, hashes };
    }, [...GAME_FILES, 'index.html']);
    expect(JSON.stringify(stored.keys) === JSON.stringify([`mergeshot-${buildNameB}`]), `stores ${stored.keys}`);
    for (const name of [...GAME_FILES, 'index.html']) {
      expect(stored.hashes[name] === sha256(path.join(buildB, name)), `the stored ${name} is not build B's`);
    }
    await context.close();
    await ab.close();
  }, { needed: false });

  for (const file of GAME_FILES) {
    await check(`${file} cut off mid-way is tried again by itself, then the page says so and offers to try again`, async () => {
      let cuts = 2;
      server.settings.onRequest = (name) => {
        if (name !== file || cuts === 0) return null;
        cuts--;
        return { cut: true };
      };
      const { context, page } = await phone();
      await page.goto(server.url);
      await until(page, () => !document.querySelector('#status button').hidden, null, 30_000).catch(() => {
        throw new Error(`no "Try again" after two cut-off downloads of ${file}`);
      });
      const status = await statusOf(page);
      expect(status.text.includes(file) && status.button === 'Try again', `the page says: ${JSON.stringify(status)}`);
      expect(await page.evaluate((f) => window.mergeshot.downloads[f], file) === 2, `${file} was not tried twice`);
      await page.getByRole('button', { name: 'Try again' }).click();
      await framesDrawn(page, 10);
      expect((await state(page)).gameState === 'MainMenu', 'the game did not start after trying again');

      await context.close();

      // Cut off once, the page gets it by itself.
      cuts = 1;
      const again = await phone();
      await again.page.goto(server.url);
      await framesDrawn(again.page, 10);
      expect(await again.page.evaluate((f) => window.mergeshot.downloads[f], file) === 2, `${file} was not tried again`);
      await again.context.close();
    }, { needed: false });
    server.settings.onRequest = null;
  }
  server.settings.onRequest = null;

  await check('the loading bar counts every file the first frame needs, not only the packed data', async () => {
    // The wasm comes late; the bar must not stand full while it is still on its way.
    let releaseWasm;
    const wasmHeld = new Promise((resolve) => { releaseWasm = resolve; });
    server.settings.onRequest = (name) => (name === 'mergeshot.wasm' ? { wait: wasmHeld } : null);
    setTimeout(releaseWasm, 30_000);  // a failing check lets go of it too
    const { context, page } = await phone();
    await page.goto(server.url);
    await until(page, () => ['mergeshot.js', 'mergeshot.data'].every(
      (n) => performance.getEntriesByType('resource').some((e) => e.name.endsWith(n))));
    await page.waitForTimeout(300);  // the bar's own easing
    const filled = await page.evaluate(() => parseFloat(document.querySelector('#status .fill').style.width) || 0);
    const sizes = Object.fromEntries(GAME_FILES.map((n) => [n, statSync(path.join(buildDir, n)).size]));
    const share = 100 * (sizes['mergeshot.js'] + sizes['mergeshot.data']) /
                  (sizes['mergeshot.js'] + sizes['mergeshot.data'] + sizes['mergeshot.wasm']);
    expect(filled < 99 && Math.abs(filled - share) < 2, `the bar stands at ${filled}% with the wasm missing (its share ${share.toFixed(0)}%)`);
    releaseWasm();
    await framesDrawn(page, 10);
    await context.close();
  }, { needed: false });
  server.settings.onRequest = null;

  const noStorage = {
    'IndexedDB missing': () => { Object.defineProperty(window, 'indexedDB', { value: undefined }); },
    'IndexedDB never answering': () => { IDBFactory.prototype.open = function () { return {}; }; },
  };
  for (const [name, init] of Object.entries(noStorage)) {
    await check(`with ${name} the game plays and says once that progress will not be kept`, async () => {
      const { context, page } = await phone(init);
      await page.goto(server.url);
      await framesDrawn(page, 10);
      await tapCentre(page, 'touch');
      await until(page, () => window.mergeshot.state().gameState === 'Gameplay');
      await page.waitForTimeout(500);
      const notices = await page.evaluate(() => window.mergeshot.notices);
      const said = notices.filter((n) => /progress will not be kept/i.test(n));
      expect(said.length === 1, `notices: ${JSON.stringify(notices)}`);
      await context.close();
    }, { needed: false });
  }

  await check('a second tab waits while the first owns the progress, and takes it over cleanly', async () => {
    const { context, page: first } = await phone();
    await first.goto(server.url);
    await framesDrawn(first, 10);
    // What the first tab stored is what the second one must find.
    await first.evaluate(() => new Promise((resolve, reject) => {
      Module.FS.writeFile('/data/tab-test.txt', 'stored by the first tab');
      Module.FS.syncfs(false, (e) => (e ? reject(e) : resolve()));
    }));
    const second = await context.newPage();
    await second.goto(server.url);
    await until(second, () => /open in another tab/.test(document.querySelector('#status .text').textContent), null, 20_000)
      .catch(() => { throw new Error('the second tab did not say the game is open elsewhere'); });
    await second.waitForTimeout(1000);
    expect(await second.evaluate(() => window.mergeshot.frames) === 0, 'the second tab plays beside the first');
    expect((await statusOf(second)).button === 'Play here', 'no "Play here" in the second tab');

    await second.getByRole('button', { name: 'Play here' }).click();
    await framesDrawn(second, 10);
    const found = await second.evaluate(() => Module.FS.readFile('/data/tab-test.txt', { encoding: 'utf8' }));
    expect(found === 'stored by the first tab', `the second tab found "${found}"`);
    // The first tab lets go: it says where the game is now, stops playing and stores nothing more.
    await until(first, () => /open in another tab/.test(document.querySelector('#status .text').textContent), null, 10_000)
      .catch(() => { throw new Error('the first tab did not give the game up'); });
    const frames = await first.evaluate(() => window.mergeshot.frames);
    await first.waitForTimeout(500);
    expect(await first.evaluate(() => window.mergeshot.frames) === frames, 'the first tab still plays');
    expect(await first.evaluate(() => Module.mergeshotStorage.off), 'the first tab still stores progress');
    await context.close();
  }, { needed: false });

  await check('in the background the game and its sound stop, and both go on from where they were', async () => {
    const { context, page, log } = await phone(() => {
      // The page's visibility, as the test sets it.
      let hidden = false;
      Object.defineProperty(Document.prototype, 'visibilityState', { get: () => (hidden ? 'hidden' : 'visible') });
      Object.defineProperty(Document.prototype, 'hidden', { get: () => hidden });
      window.setHidden = (h) => { hidden = h; document.dispatchEvent(new Event('visibilitychange')); };
      // Storage asked to be kept.
      const persist = navigator.storage.persist.bind(navigator.storage);
      window.persistAsked = 0;
      navigator.storage.persist = () => { window.persistAsked++; return persist(); };
    });
    await page.goto(server.url);
    await framesDrawn(page, 10);
    await tapCentre(page, 'touch');
    await until(page, () => Module.webAudio.context.state === 'running');
    // The music is on and playing through the page's sound, which the background holds.
    const music = (await state(page)).music;
    expect(music && music.enabled && music.playing, `no music before the background: ${JSON.stringify(music)}`);
    await page.evaluate(() => window.setHidden(true));
    await until(page, () => Module.webAudio.context.state === 'suspended', null, 5000)
      .catch(() => { throw new Error('the sound plays on in the background'); });
    const hidden = await page.evaluate(() => ({ frames: window.mergeshot.frames, time: window.mergeshot.state().time }));
    await page.waitForTimeout(1500);
    const later = await page.evaluate(() => ({ frames: window.mergeshot.frames, time: window.mergeshot.state().time }));
    expect(later.frames === hidden.frames && later.time === hidden.time, `the game ran in the background: ${JSON.stringify([hidden, later])}`);

    // Back in front, the game's clock goes on from where it stopped: no more game time than real
    // time since then (a frame's step is the real time since the one before it).
    const back = await page.evaluate(() => {
      window.setHidden(false);
      return { time: window.mergeshot.state().time, at: performance.now() };
    });
    await until(page, () => Module.webAudio.context.state === 'running', null, 5000)
      .catch(() => { throw new Error('the sound did not come back'); });
    await page.waitForTimeout(500);
    const after = await page.evaluate(() => ({ time: window.mergeshot.state().time, at: performance.now(), frames: window.mergeshot.frames }));
    expect(after.frames > later.frames, 'the game did not go on');
    const gameSeconds = after.time - back.time;
    const realSeconds = (after.at - back.at) / 1000;
    expect(gameSeconds <= realSeconds + 0.02, `the clock jumped: ${gameSeconds.toFixed(3)} s of game in ${realSeconds.toFixed(3)} s`);

    // The console shows words, not terminal colour codes, and the page asked to keep its storage.
    const coloured = log.filter((line) => line.includes('\x1b'));
    expect(coloured.length === 0, `colour codes in the console: ${JSON.stringify(coloured.slice(0, 3))}`);
    expect(await page.evaluate(() => window.persistAsked) >= 1, 'storage was not asked to be kept');
    await context.close();
  }, { needed: false });

  await check('a screen reader hears the level, its target, each shot left and the fail', async () => {
    // Level 1 made a level of one shot whose target no single shot reaches.
    const { context, page } = await phone(() => {
      const level = { name: 'Level 1', components: [{ type: 'Level', manualValues: true, playerValues: [0], shotLimit: 1,
                                                      info: { target: 5, table: [{ column: [0] }] } }] };
      document.addEventListener('DOMContentLoaded', () => {
        window.Module.onRuntimeInitialized = () =>
          window.Module.FS.writeFile('/assets/resources/Level 1.json', JSON.stringify(level));
      });
    });
    const heard = () => page.evaluate(() => ({ all: window.mergeshot.announced,
                                                region: document.getElementById('announcer').textContent }));
    await page.goto(server.url);
    await framesDrawn(page, 10);
    const menu = await state(page);
    expect(menu.level.shotLimit === 1 && menu.level.targetValue === 64, `the level: ${JSON.stringify(menu.level)}`);
    // Nothing asked for less motion: the game moves as authored.
    expect(menu.reducedMotion === false, 'reduced motion without the browser asking for it');
    // The live region is read out politely, and the page's own words outside it are read too.
    const region = await page.evaluate(() => {
      const e = document.getElementById('announcer');
      const box = e.getBoundingClientRect();
      return { live: e.getAttribute('aria-live'), area: box.width * box.height,
               canvas: document.getElementById('canvas').getAttribute('aria-label') };
    });
    expect(region.live === 'polite' && region.area <= 1 && region.canvas, `the live region: ${JSON.stringify(region)}`);
    let said = await heard();
    expect(said.region === 'Level 1. Target 64. 1 shot left.', `on the menu: ${JSON.stringify(said)}`);
    await tapCentre(page, 'touch');
    await until(page, () => window.mergeshot.state().gameState === 'Gameplay');
    await page.waitForTimeout(300);
    await tapCentre(page, 'touch');
    await until(page, () => window.mergeshot.state().gameState === 'LevelFailed', null, 20_000)
      .catch(async () => { throw new Error(`not failed: ${JSON.stringify((await state(page)).level)}`); });
    said = await heard();
    expect(said.region === 'Level 1 failed. No shots left.', `on the fail: ${JSON.stringify(said)}`);
    const last = said.all.slice(-2);
    expect(last[0] === 'No shots left.', `the shot was not counted aloud: ${JSON.stringify(said.all)}`);
    await context.close();
  }, { needed: false });

  await check('a browser that asks for reduced motion has it until the player chooses', async () => {
    const { context, page } = await phone();
    await page.emulateMedia({ reducedMotion: 'reduce' });
    await page.goto(server.url);
    await framesDrawn(page, 10);
    const s = await state(page);
    expect(s.reducedMotion === true, `reduced motion: ${s.reducedMotion}`);
    expect(!('ReducedMotionKey' in s.prefs), `a choice was stored for the player: ${JSON.stringify(s.prefs)}`);
    await context.close();
  }, { needed: false });

  await check('on a phone that starts sound only from a finished touch, the first touches start it', async () => {
    const { context, page } = await phone(() => {
      // As a phone's browser: resume() works only inside the handler of a finished gesture (a touch
      // lifted, a click, a key), and this phone refuses the first such try.
      let inGesture = false;
      for (const type of ['touchend', 'pointerup', 'click', 'keydown']) {
        window.addEventListener(type, () => { inGesture = true; setTimeout(() => { inGesture = false; }, 0); }, true);
      }
      // Its sound device starts held, whatever this browser's own rule is.
      const Context = window.AudioContext;
      window.AudioContext = window.webkitAudioContext = class extends Context {
        constructor(...args) {
          super(...args);
          this.suspend();
        }
      };
      let refusals = 1;
      const resume = Context.prototype.resume;
      Context.prototype.resume = function () {
        if (!inGesture) return new Promise(() => {});
        if (refusals-- > 0) return Promise.reject(new DOMException('not yet', 'NotAllowedError'));
        return resume.call(this);
      };
    });
    await page.goto(server.url);
    await framesDrawn(page, 10);
    for (let tap = 0; tap < 2; tap++) {
      await tapCentre(page, 'touch');
      await page.waitForTimeout(300);
    }
    await until(page, () => Module.webAudio.context.state === 'running', null, 5000)
      .catch(() => { throw new Error('two taps and no sound'); });
    await context.close();
  }, { needed: false });

  await check('without WebGL 2 the page says so in its own words, clear of the screen\'s edges', async () => {
    const { context, page } = await phone(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return /webgl2/i.test(type) ? null : getContext.call(this, type, ...rest);
      };
    });
    await page.goto(server.url);
    await page.waitForLoadState('networkidle');
    await page.waitForTimeout(1000);
    const status = await statusOf(page);
    expect(status.text === 'The game could not start: this browser has no WebGL 2.', `the page says: ${status.text}`);
    const box = await page.evaluate(() => {
      const r = document.createRange();
      r.selectNodeContents(document.querySelector('#status .text'));
      const b = r.getBoundingClientRect();
      return { left: b.left, right: b.right };
    });
    expect(box.left >= 16 && box.right <= 390 - 16, `the text runs from ${box.left} to ${box.right} of 390`);
    await context.close();
  }, { needed: false });
} catch (error) {
  console.log(`FAIL: ${error.stack}`);
} finally {
  await browser.close();
  await server.close();
}
process.exit(finish());
