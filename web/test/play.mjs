// Plays the web build in headless Chromium as a player on a phone would: the page loads and the
// main menu draws, a tap starts the level, taps complete level 1, the next-level button saves the
// progress, a reload resumes it, and with the server gone a reload still plays (service worker).
// Prints what it measured and "N passed, N failed".
//
// Usage: node play.mjs BUILD_DIR [OUT_DIR]   (Debian's /usr/bin/chromium, or CHROMIUM=...)
// The faults around the game (downloads, updates, storage, tabs, background) are faults.mjs's.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import {
  PHONE, check, expect, finish, framesDrawn, launchChromium, pixelStats, results, startServer, state, tapAt, tapCentre, until,
} from './harness.mjs';

const buildDir = path.resolve(process.argv[2] || 'build/web');
const outDir = path.resolve(process.argv[3] || 'build/web-test');
mkdirSync(outDir, { recursive: true });

// Pixel statistics of what the page shows, decoded in the page itself from a screenshot.
async function pixelsOf(page, file) {
  const png = await page.screenshot({ path: path.join(outDir, file) });
  return page.evaluate(pixelStats, png.toString('base64'));
}

// Frame statistics over about two seconds of the running game.
async function frameStats(page) {
  return page.evaluate(async () => {
    const start = { frames: window.mergeshot.frames, time: performance.now() };
    await new Promise((r) => setTimeout(r, 2000));
    const inside = window.mergeshot.frameMs.slice(-60).sort((a, b) => a - b);
    return {
      fps: (window.mergeshot.frames - start.frames) / ((performance.now() - start.time) / 1000),
      medianMs: inside[Math.floor(inside.length / 2)],
      worstMs: inside[inside.length - 1],
    };
  });
}

let server = await startServer(buildDir);
const url = server.url;
const browser = await launchChromium();
const measured = {};
try {
  const context = await browser.newContext(PHONE);
  // The phone's vibration motor, as the page asks for it, and every script processor (a deprecated
  // audio node that mixes on the page's thread) anything makes.
  await context.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
    window.scriptProcessors = 0;
    const create = BaseAudioContext.prototype.createScriptProcessor;
    BaseAudioContext.prototype.createScriptProcessor = function (...args) {
      window.scriptProcessors++;
      return create.apply(this, args);
    };
  });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => log.push(`page error: ${e.message}`));

  await check('the page loads and the main menu draws', async () => {
    await page.goto(url);
    await framesDrawn(page, 30);
    measured.firstFrameMs = await page.evaluate(() => window.mergeshot.firstFrameMs);
    const s = await state(page);
    expect(s.gameState === 'MainMenu', `state ${s.gameState}, not MainMenu`);
    expect(s.level && s.level.name === 'Level 1', `level ${JSON.stringify(s.level)}`);
    // The canvas fills the screen in device pixels.
    expect(s.screen.width === 390 * 3 && s.screen.height === 844 * 3, `drawable ${JSON.stringify(s.screen)}`);
    const pixels = await pixelsOf(page, 'main-menu.png');
    measured.menuPixels = pixels;
    expect(pixels.width === 1170 && pixels.height === 2532, `screenshot ${pixels.width}x${pixels.height}`);
    expect(pixels.colours >= 16 && pixels.notBackground >= 0.01,
           `the menu looks empty: ${JSON.stringify(pixels)}`);
    Object.assign(measured, await frameStats(page));
  });

  await check('the canvas follows a rotation of the phone, in device pixels', async () => {
    for (const [width, height] of [[844, 390], [390, 844]]) {
      await page.setViewportSize({ width, height });
      await until(page, ([w, h]) => {
        const s = window.mergeshot.state().screen;
        return s.width === w && s.height === h;
      }, [width * 3, height * 3], 10_000).catch(async () => {
        throw new Error(`at ${width}x${height} the game draws ${JSON.stringify((await state(page)).screen)}`);
      });
    }
  });

  await check('a tap starts the level and the sound, and only that: the tap does not also shoot', async () => {
    // Phones' browsers hold a page's sound until the player touches it; the first tap lets it play.
    // (Headless Chromium may let it play earlier, whatever the autoplay policy says.)
    const audio = await page.evaluate(() => Module.webAudio && Module.webAudio.context.state);
    expect(audio === 'suspended' || audio === 'running', `no sound device in the page: ${audio}`);
    measured.soundBeforeTap = audio;
    await tapCentre(page, 'touch');
    await until(page, () => Module.webAudio.context.state === 'running');
    // The sound runs on nodes the browser mixes itself: no script processor, nothing deprecated.
    const processors = await page.evaluate(() => window.scriptProcessors);
    expect(processors === 0, `the page made ${processors} script processors`);
    const deprecated = log.filter((line) => /deprecat/i.test(line));
    expect(deprecated.length === 0, `the console warns: ${JSON.stringify(deprecated.slice(0, 3))}`);
    await until(page, () => window.mergeshot.state().gameState === 'Gameplay');
    await page.waitForTimeout(500);
    const s = await state(page);
    expect(s.gameState === 'Gameplay' && s.player.state === 'idleState',
           `after one tap: ${s.gameState}, player ${s.player.state}`);
    // The browser's own keys stay the browser's: the page does not swallow them.
    const swallowed = await page.evaluate(() => {
      const key = new KeyboardEvent('keydown', { key: 'F5', code: 'F5', bubbles: true, cancelable: true });
      return !document.body.dispatchEvent(key);
    });
    expect(!swallowed, 'the page swallows the browser\'s keys');
  });

  await check('taps complete level 1', async () => {
    // The progress reaches the browser's storage from the win on (the win itself saves it).
    measured.syncsBeforeWin = await page.evaluate(() => window.mergeshot.storageSyncs);
    // A shot that flies over the ball comes back; the hop decides, so a few tries may be needed.
    for (let shot = 1; shot <= 12; shot++) {
      await tapCentre(page, 'touch');
      const outcome = await until(page, () => {
        const s = window.mergeshot.state();
        if (s.gameState === 'LevelComplete') return 'won';
        return s.player.state === 'idleState' && s.player.active ? 'again' : null;
      }, null, 10_000).catch(() => null);
      const result = outcome && await outcome.jsonValue();
      if (result === 'won') {
        measured.shots = shot;
        // A screen reader heard the level and its target, then the win.
        const { targetValue } = (await state(page)).level;
        await until(page, () => document.getElementById('announcer').textContent === 'Level 1 complete.', null, 5000)
          .catch(() => {});
        const heard = await page.evaluate(() => window.mergeshot.announced);
        expect(heard[0] === `Level 1. Target ${targetValue}.` && heard[heard.length - 1] === 'Level 1 complete.',
               `a screen reader heard ${JSON.stringify(heard)}`);
        // The page carries its sounds compressed: each one played decoded as the game's sound.
        const sounds = (await state(page)).sounds;
        expect(sounds.shot >= 1 && Object.keys(sounds).length >= 2, `sounds played: ${JSON.stringify(sounds)}`);
        return;
      }
      await page.waitForTimeout(137 * shot % 400);  // another moment of the hop
    }
    throw new Error(`not complete: ${JSON.stringify(await state(page))}`);
  });

  await check('a haptic pulse vibrates the phone for as long as its kind says', async () => {
    // Whatever the game asked for while it played reached the phone, one vibration each.
    const none = 7;
    const asked = (counts) => counts.reduce((sum, n, kind) => sum + (kind === none ? 0 : n), 0);
    const before = await page.evaluate(() => window.vibrations.length);
    expect(before === asked((await state(page)).haptics), `${before} vibrations for ${JSON.stringify((await state(page)).haptics)}`);
    const heavyImpact = 6, selection = 0;
    await page.evaluate((kinds) => kinds.forEach((k) => Module._mergeshot_play_haptic(k)), [heavyImpact, selection]);
    const felt = await page.evaluate((n) => window.vibrations.slice(n), before);
    // A heavy impact is 0.08 s at 95 %; a selection tick is too short to feel and gets the shortest felt pulse.
    expect(JSON.stringify(felt) === JSON.stringify([76, 10]), `vibrations ${JSON.stringify(felt)}`);
    expect(asked((await state(page)).haptics) === before + 2, 'the two pulses were not counted');
  });

  await check('the won level is stored and after the next-level button a reload resumes the next one', async () => {
    const button = await until(page, () => window.mergeshot.state().nextLevelButton);
    await page.screenshot({ path: path.join(outDir, 'level-complete.png') });
    await tapAt(page, await button.jsonValue(), 'touch');
    await until(page, () => window.mergeshot.state().levelIndex === 1);
    await until(page, (n) => window.mergeshot.storageSyncs > n, measured.syncsBeforeWin);
    await page.reload();
    await framesDrawn(page, 10);
    const s = await state(page);
    expect(s.levelIndex === 1 && s.level.name === 'Level 2', `after the reload: ${JSON.stringify(s.level)}`);
    // The mouse taps once per click too.
    await tapCentre(page, 'mouse');
    await until(page, () => window.mergeshot.state().gameState === 'Gameplay');
    await page.waitForTimeout(500);
    const after = await state(page);
    expect(after.player.state === 'idleState', `a click also shot: player ${after.player.state}`);
  });

  await check('the page can be installed on the home screen', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await until(page, () => navigator.serviceWorker.controller !== null);
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    expect(manifest.errors.length === 0, `manifest errors: ${JSON.stringify(manifest.errors)}`);
    const parsed = JSON.parse(manifest.data);
    expect(parsed.display === 'fullscreen' && parsed.orientation === 'portrait', `manifest ${manifest.data}`);
    // The test's browser profile is an incognito one, which never installs anything: not the page's fault.
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    const errors = installabilityErrors.filter((e) => e.errorId !== 'in-incognito');
    expect(errors.length === 0, `not installable: ${JSON.stringify(errors)}`);
    await cdp.detach();
  });

  await check('without a connection a reload still plays (service worker)', async () => {
    await server.close();
    server = null;
    await context.setOffline(true);
    await page.reload();
    await framesDrawn(page, 10);
    const s = await state(page);
    expect(s.gameState === 'MainMenu' && s.levelIndex === 1, `offline: ${s.gameState}, level index ${s.levelIndex}`);
    await tapCentre(page, 'touch');
    await until(page, () => window.mergeshot.state().gameState === 'Gameplay');
    await page.screenshot({ path: path.join(outDir, 'offline-level-2.png') });
  });

  if (results.some((r) => !r.ok)) console.log(log.slice(-40).join('\n'));
} catch (error) {
  if (!results.some((r) => !r.ok)) results.push({ name: 'setup', ok: false }), console.log(`FAIL: ${error.stack}`);
} finally {
  await browser.close();
  if (server) await server.close();
}

if (measured.firstFrameMs !== undefined) {
  console.log(`measured: first frame ${measured.firstFrameMs.toFixed(0)} ms after navigation; ` +
              `${measured.fps.toFixed(1)} frames/s, ${measured.medianMs.toFixed(1)} ms median ` +
              `(${measured.worstMs.toFixed(1)} ms worst) inside a frame at 1170x2532; ` +
              `level 1 in ${measured.shots ?? '-'} shot(s); sound before the first tap: ${measured.soundBeforeTap}`);
}
process.exit(finish());
