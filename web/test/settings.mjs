// The settings a player changes, played in headless Chromium with taps as on a phone: a browser
// that asks for Spanish (or, further down its list, Russian) gets the game's words, the page's
// language and the screen reader's lines in it; a language chosen in the settings panel wins over
// the browser's and outlives a reload; larger text draws a text larger and stays on over a reload;
// reduced motion stays on over a reload; the music switch silences what the page plays and stays
// off over a reload; taps made while the phone holds the page's sound are not heard when it
// starts, and a tap after it is. Prints "N passed, N failed".
//
// Usage: node settings.mjs BUILD_DIR [OUT_DIR]   (Debian's /usr/bin/chromium, or CHROMIUM=...)
import path from 'node:path';
import {
  PHONE, check, endRun, expect, framesDrawn, pixelStats, startRun, state, tapUi, ui, until,
} from './harness.mjs';

const { outDir, server, browser } = await startRun();

const switches = 'Settings/Contents/Panel/Switches';
const tapToPlay = 'MainMenu/Contents/MainMenuTap/TapToPlay/Label';

// A phone whose browser asks pages for `languages`, most wanted first, on the game's menu. All the
// sound that reaches the speaker is looked at: `window.loudest` keeps the largest sample since it
// was last set to 0. With `holdSound` the phone keeps the page's sound held, whatever the player
// touches, until `window.letSoundOut()`.
async function phone(languages = ['en-US', 'en'], { holdSound = false } = {}) {
  const context = await browser.newContext({ ...PHONE, locale: languages[0] });
  await context.addInitScript(({ list, hold }) => {
    Object.defineProperty(Navigator.prototype, 'languages', { configurable: true, get: () => Object.freeze([...list]) });
    Object.defineProperty(Navigator.prototype, 'language', { configurable: true, get: () => list[0] });
    window.loudest = 0;
    // Whatever is connected to a speaker is connected to an analyser too, read more often than it
    // fills.
    const connect = AudioNode.prototype.connect;
    const analysers = new Map();
    AudioNode.prototype.connect = function (target, ...rest) {
      if (target instanceof AudioDestinationNode) {
        if (!analysers.has(target)) {
          const analyser = target.context.createAnalyser();
          analyser.fftSize = 8192;
          const block = new Float32Array(analyser.fftSize);
          setInterval(() => {
            analyser.getFloatTimeDomainData(block);
            for (const sample of block) window.loudest = Math.max(window.loudest, Math.abs(sample));
          }, 40);
          analysers.set(target, analyser);
        }
        connect.call(this, analysers.get(target));
      }
      return connect.call(this, target, ...rest);
    };
    window.speakerRunning = () => [...analysers.keys()].some((speaker) => speaker.context.state === 'running');
    if (hold) {
      // Its sound starts held (which a sound started later does not undo) and stays so.
      let held = true;
      window.letSoundOut = () => { held = false; };
      const Context = window.AudioContext;
      window.AudioContext = window.webkitAudioContext = class extends Context {
        constructor(...args) {
          super(...args);
          this.suspend();
        }
      };
      const resume = Context.prototype.resume;
      Context.prototype.resume = function () { return held ? new Promise(() => {}) : resume.call(this); };
    }
  }, { list: languages, hold: holdSound });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
  await page.goto(server.url);
  await onTheMenu(page);
  return { context, page, log };
}
async function onTheMenu(page) {
  await framesDrawn(page, 10);
  await until(page, () => window.mergeshot.state().gameState === 'MainMenu');
  await until(page, (p) => window.mergeshot.ui(p).tap, 'MainMenu/Contents/SettingsButton', 20_000);
}
const textOf = async (page, elementPath) => (await ui(page, elementPath))?.text;
const pageLanguage = (page) => page.evaluate(() => document.documentElement.lang);
const heard = (page) => page.evaluate(() => document.getElementById('announcer').textContent);
// Reloads once the game's last change has reached the browser's storage.
async function reloadKept(page, syncs) {
  await until(page, (n) => window.mergeshot.storageSyncs > n, syncs, 5000)
    .catch(() => { throw new Error('the change never reached the browser\'s storage: a reload now loses it'); });
  await page.reload();
  await onTheMenu(page);
}
async function openSettings(page) {
  await tapUi(page, 'MainMenu/Contents/SettingsButton');
  await until(page, () => window.mergeshot.state().gameState === 'Settings');
  await until(page, (p) => window.mergeshot.ui(p).tap, `${switches}/LanguageButton`, 20_000);
  await page.waitForTimeout(400);  // the panel's fade finishes
}
// Which of a switch's two faces shows.
async function switchShows(page, name) {
  const on = (await ui(page, `${switches}/${name}/On`)).shown;
  const off = (await ui(page, `${switches}/${name}/Off`)).shown;
  expect(on !== off, `${name} shows both faces or none`);
  return on;
}
// The box the ink of a text covers as drawn on the screen, in device pixels: the pixels of its
// rectangle clearly unlike the colour most of the rectangle has.
async function inkOf(page, elementPath) {
  const element = await ui(page, elementPath);
  expect(element?.shown && element.rect, `${elementPath} does not show: ${JSON.stringify(element)}`);
  const clip = await page.evaluate(({ x, y, width, height }) => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const sx = box.width / canvas.width, sy = box.height / canvas.height;
    return { x: box.left + x * sx, y: box.top + (canvas.height - y - height) * sy, width: width * sx, height: height * sy };
  }, element.rect);
  const shot = (await page.screenshot({ clip })).toString('base64');
  return (await page.evaluate(pixelStats, shot)).ink;
}
// The loudest sample the page played over the next `ms` milliseconds.
async function loudestOver(page, ms) {
  await page.evaluate(() => { window.loudest = 0; });
  await page.waitForTimeout(ms);
  return page.evaluate(() => window.loudest);
}
const logs = [];
let failure = null;

try {
  // The browser's list, what the game then shows on the menu and a level's pill and says aloud.
  const asked = [
    { languages: ['es-ES', 'en'], code: 'es', tap: 'Toca para jugar', level: 'Nivel 1', target: 'Objetivo ',
      said: /^Nivel 1\. Objetivo \d+\.( Quedan? \d+ tiros?\.)?$/ },
    { languages: ['uk-UA', 'ru-RU', 'en'], code: 'ru', tap: 'Нажми и играй', level: 'Уровень 1', target: 'Цель ',
      said: /^Уровень 1\. Цель \d+\.( \S+ \d+ \S+\.)?$/ },
  ];
  for (const want of asked) {
    await check(`a browser asking for ${want.languages.join(', ')} gets the game, the page and the screen reader in ${want.code}`, async () => {
      const { context, page, log } = await phone(want.languages);
      logs.push(log);
      const s = await state(page);
      expect(s.language === want.code, `the game's language: ${s.language}`);
      expect(!('LanguageKey' in s.prefs), `a choice was stored for the player: ${JSON.stringify(s.prefs)}`);
      expect(await pageLanguage(page) === want.code, `<html lang="${await pageLanguage(page)}">`);
      expect(await textOf(page, tapToPlay) === want.tap, `the menu says ${await textOf(page, tapToPlay)}`);
      expect(await textOf(page, 'MainMenu/Contents/LevelBadge/LevelText') === want.level, 'the menu\'s level badge');
      expect(want.said.test(await heard(page)), `the screen reader hears ${JSON.stringify(await heard(page))}`);
      await tapUi(page, 'MainMenu/Contents/MainMenuTap');
      await until(page, () => window.mergeshot.state().gameState === 'Gameplay');
      await until(page, (p) => window.mergeshot.ui(p).shown, 'InGame/Contents/TopBar/LevelText', 10_000);
      expect(await textOf(page, 'InGame/Contents/TopBar/LevelText') === want.level, `the level's pill: ${await textOf(page, 'InGame/Contents/TopBar/LevelText')}`);
      const target = await textOf(page, 'InGame/Contents/TopBar/TargetBadge/TargetText');
      expect(target.startsWith(want.target), `the target: ${target}`);
      await page.screenshot({ path: path.join(outDir, `settings-level-${want.code}.png`) });
      await context.close();
    }, { needed: false });
  }

  await check('a language chosen in the settings panel wins over the browser\'s and is kept over a reload', async () => {
    const { context, page, log } = await phone(['es-ES', 'en']);
    logs.push(log);
    await openSettings(page);
    expect(await textOf(page, `${switches}/LanguageButton/State`) === 'Español', 'the panel names another language');
    const syncs = await page.evaluate(() => window.mergeshot.storageSyncs);
    await tapUi(page, `${switches}/LanguageButton`);
    await until(page, (p) => window.mergeshot.ui(p).text === 'Português', `${switches}/LanguageButton/State`, 5000);
    expect(await textOf(page, 'Settings/Contents/Panel/Title') === 'Configurações', 'the panel\'s title did not follow');
    await until(page, () => document.documentElement.lang === 'pt', null, 5000)
      .catch(async () => { throw new Error(`<html lang="${await pageLanguage(page)}"> after choosing Portuguese`); });
    await page.screenshot({ path: path.join(outDir, 'settings-panel-pt.png') });
    await reloadKept(page, syncs);
    const s = await state(page);
    expect(s.language === 'pt' && s.prefs.LanguageKey === 2, `after the reload: ${s.language}, stored ${s.prefs.LanguageKey}`);
    expect(await pageLanguage(page) === 'pt', `<html lang="${await pageLanguage(page)}"> after the reload`);
    expect(await textOf(page, tapToPlay) === 'Toque para jogar', `the menu says ${await textOf(page, tapToPlay)}`);
    expect((await heard(page)).startsWith('Nível 1.'), `the screen reader hears ${JSON.stringify(await heard(page))}`);
    await context.close();
  }, { needed: false });

  await check('larger text flips in the settings panel, draws a text larger and is kept over a reload', async () => {
    const { context, page, log } = await phone();
    logs.push(log);
    const title = 'Settings/Contents/Panel/Title';
    await openSettings(page);
    expect(!(await state(page)).largerText && !(await switchShows(page, 'LargerTextButton')), 'larger text is on before it is chosen');
    const before = await inkOf(page, title);
    const syncs = await page.evaluate(() => window.mergeshot.storageSyncs);
    await tapUi(page, `${switches}/LargerTextButton`);
    await until(page, () => window.mergeshot.state().largerText, null, 5000);
    await page.waitForTimeout(200);
    expect(await switchShows(page, 'LargerTextButton'), 'the switch does not show it on');
    const after = await inkOf(page, title);
    expect(after.height >= before.height * 1.15 && after.width >= before.width * 1.15,
           `the title's ink went from ${JSON.stringify(before)} to ${JSON.stringify(after)}`);
    await page.screenshot({ path: path.join(outDir, 'settings-larger-text.png') });
    await reloadKept(page, syncs);
    expect((await state(page)).prefs.LargerTextKey === 1, 'larger text was not stored');
    await openSettings(page);
    expect((await state(page)).largerText && await switchShows(page, 'LargerTextButton'), 'larger text is off after the reload');
    const reloaded = await inkOf(page, title);
    expect(Math.abs(reloaded.height - after.height) <= 2 && Math.abs(reloaded.width - after.width) <= 2,
           `after the reload the title's ink is ${JSON.stringify(reloaded)}, was ${JSON.stringify(after)}`);
    await context.close();
  }, { needed: false });

  await check('reduced motion flipped in the settings panel is kept over a reload', async () => {
    const { context, page, log } = await phone();
    logs.push(log);
    await openSettings(page);
    expect(!(await state(page)).reducedMotion && !(await switchShows(page, 'ReducedMotionButton')), 'reduced motion on at first');
    const syncs = await page.evaluate(() => window.mergeshot.storageSyncs);
    await tapUi(page, `${switches}/ReducedMotionButton`);
    await until(page, () => window.mergeshot.state().reducedMotion, null, 5000);
    await reloadKept(page, syncs);
    const s = await state(page);
    expect(s.reducedMotion && s.prefs.ReducedMotionKey === 1, `after the reload: ${s.reducedMotion}, stored ${s.prefs.ReducedMotionKey}`);
    await openSettings(page);
    expect(await switchShows(page, 'ReducedMotionButton'), 'the switch shows it off after the reload');
    await context.close();
  }, { needed: false });

  await check('the music switch silences the music, on its own, and stays off over a reload', async () => {
    const { context, page, log } = await phone();
    logs.push(log);
    await openSettings(page);  // the first touch lets the sound out
    await until(page, () => window.speakerRunning(), null, 5000);
    expect(await switchShows(page, 'MusicButton') && await switchShows(page, 'SoundButton'), 'music or sound off at first');
    await page.waitForTimeout(1000);  // the tap's own sound ends: what is left is the music
    const playing = await loudestOver(page, 1500);
    expect(playing > 0.01, `the music is not heard: the loudest sample ${playing}`);
    const syncs = await page.evaluate(() => window.mergeshot.storageSyncs);
    await tapUi(page, `${switches}/MusicButton`);
    await until(page, () => !window.mergeshot.state().music.enabled, null, 5000);
    expect(!(await switchShows(page, 'MusicButton')) && await switchShows(page, 'SoundButton'), 'the switches show otherwise');
    expect((await state(page)).sound, 'the music switch turned the sound off');
    await page.waitForTimeout(1000);  // the tap's own sound ends
    const off = await loudestOver(page, 1500);
    expect(off === 0, `the music is still heard: the loudest sample ${off}`);

    await reloadKept(page, syncs);
    const s = await state(page);
    expect(s.prefs.MusicEnabledKey === 0 && !s.music.enabled && !s.music.playing, `after the reload: ${JSON.stringify(s.music)}`);
    await openSettings(page);
    await until(page, () => window.speakerRunning(), null, 5000);
    expect(!(await switchShows(page, 'MusicButton')), 'the switch shows the music on after the reload');
    await page.waitForTimeout(1000);
    const still = await loudestOver(page, 1500);
    expect(still === 0, `after the reload the music is heard: the loudest sample ${still}`);
    await context.close();
  }, { needed: false });

  await check('taps while the sound is held are not heard when it starts; a tap after it is', async () => {
    const { context, page, log } = await phone(['en-US', 'en'], { holdSound: true });
    logs.push(log);
    await openSettings(page);
    await tapUi(page, `${switches}/MusicButton`);
    await until(page, () => !window.mergeshot.state().music.enabled, null, 5000);
    for (let tap = 0; tap < 4; tap++) await tapUi(page, `${switches}/ReducedMotionButton`);
    await page.waitForTimeout(500);
    expect(!(await page.evaluate(() => window.speakerRunning())), 'the sound ran while the phone held it');
    await page.evaluate(() => {
      window.letSoundOut();
      window.loudest = 0;
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Shift' }));  // the page tries again
    });
    await until(page, () => window.speakerRunning(), null, 5000)
      .catch(() => { throw new Error('the sound did not start once the phone let it'); });
    await page.waitForTimeout(1000);
    const burst = await page.evaluate(() => window.loudest);
    expect(burst === 0, `the held taps sounded when the sound started: the loudest sample ${burst}`);
    await page.evaluate(() => { window.loudest = 0; });
    await tapUi(page, `${switches}/ReducedMotionButton`);
    await page.waitForTimeout(800);
    const heardClick = await page.evaluate(() => window.loudest);
    expect(heardClick > 0.01, `the tap is not heard: the loudest sample ${heardClick}`);
    await context.close();
  }, { needed: false });

} catch (error) {
  failure = error;
}
await endRun(failure, logs, browser, server);
