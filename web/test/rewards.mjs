// The reasons to come back, played in headless Chromium with taps as a player on a phone would:
// the day's challenge from the menu, played once and its result shared through the share sheet and
// the clipboard; stars earned on level 1 and shown on the level map, the level replayed from the
// map; a skin bought in the shop and still worn after a reload; the second chance taken after a
// fail. Prints "N passed, N failed".
//
// Usage: node rewards.mjs BUILD_DIR [OUT_DIR]   (Debian's /usr/bin/chromium, or CHROMIUM=...)
import path from 'node:path';
import {
  PHONE, check, endRun, expect, framesDrawn, shootToTheEnd, startRun, state, tapCentre, tapUi, ui, until,
} from './harness.mjs';

const { outDir, server, browser } = await startRun();

// A phone whose share sheet and clipboard keep what they were given; `saved` (the preference
// file's keys) stands in the browser's storage as a returning player's before the game reads it,
// and `levelOne` takes the place of the first level.
async function phone({ saved, levelOne } = {}) {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(({ saved, levelOne }) => {
    window.shared = [];
    window.copied = [];
    Object.defineProperty(navigator, 'share', {
      configurable: true, writable: true, value: async (data) => { window.shared.push(data.text); },
    });
    if (navigator.clipboard) {
      Object.defineProperty(navigator.clipboard, 'writeText', {
        configurable: true, value: async (text) => { window.copied.push(text); },
      });
    }
    if (!saved && !levelOne) return;
    document.addEventListener('DOMContentLoaded', () => {
      window.Module.onRuntimeInitialized = () => {
        // once: a reload reads what the game stored since
        if (saved && !window.Module.FS.analyzePath('/data/prefs.json').exists) {
          window.Module.FS.writeFile('/data/prefs.json', JSON.stringify(saved));
        }
        if (levelOne) window.Module.FS.writeFile('/assets/resources/Level 1.json', JSON.stringify(levelOne));
      };
    });
  }, { saved, levelOne });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
  await page.goto(server.url);
  await framesDrawn(page, 10);
  await until(page, () => window.mergeshot.state().gameState === 'MainMenu');
  return { context, page, log };
}
const textOf = async (page, elementPath) => (await ui(page, elementPath))?.text;
const prefs = async (page) => (await state(page)).prefs;
// How many of a level map stop's three stars show filled: those not in the colour of a star not
// won yet (`empty`).
async function starsShown(page, stop, empty) {
  let filled = 0;
  for (let i = 1; i <= 3; i++) {
    const star = await ui(page, `LevelMap/Contents/Stop${stop}/Stars/S${i}`);
    expect(star && star.shown, `stop ${stop} shows no star ${i}`);
    if (JSON.stringify(star.color) !== JSON.stringify(empty)) filled++;
  }
  return filled;
}
const logs = [];
let failure = null;

try {
  await check('the day\'s challenge plays from the menu once, and its result is shared and copied', async () => {
    const { context, page, log } = await phone();
    logs.push(log);
    const daily = 'MainMenu/Contents/DailyButton';
    expect(await textOf(page, `${daily}/Label`) === 'Daily', `the menu's button: ${await textOf(page, `${daily}/Label`)}`);
    await tapUi(page, daily);
    await until(page, () => window.mergeshot.state().daily === true, null, 10_000);
    expect(await textOf(page, `${daily}/Label`) === 'Played', 'the day\'s attempt was not used when it started');
    const today = new Date().toISOString().slice(0, 10);
    expect((await prefs(page)).DailyDate === Number(today.replaceAll('-', '')), `DailyDate ${(await prefs(page)).DailyDate}`);
    await tapCentre(page, 'touch');
    await until(page, () => window.mergeshot.state().gameState === 'Gameplay');
    await page.waitForTimeout(300);
    const { end } = await shootToTheEnd(page, 100);
    await page.screenshot({ path: path.join(outDir, 'daily-end.png') });
    await tapUi(page, end === 'LevelComplete' ? 'LevelComplete/Contents/NextLevelButton' : 'LevelFailed/Contents/RetryButton');
    await until(page, () => window.mergeshot.state().gameState === 'MainMenu' && !window.mergeshot.state().daily);
    const s = await state(page);
    expect(s.level.name === 'Level 1' && s.levelIndex === 0, `back on ${JSON.stringify(s.level)} at ${s.levelIndex}`);
    expect(s.prefs.DailyOutcome === (end === 'LevelComplete' ? 1 : 2), `DailyOutcome ${s.prefs.DailyOutcome} after ${end}`);
    await until(page, (p) => window.mergeshot.ui(p).text === 'Share', `${daily}/Label`, 10_000);

    // The phone's share sheet takes the line; without one, the clipboard does.
    const line = new RegExp(`^mergeshot daily ${today}: (won in \\d+ shots? [★☆]{3}|not won in \\d+ shots?)$`);
    await tapUi(page, daily);
    await until(page, () => window.shared.length === 1, null, 5000);
    const shared = await page.evaluate(() => window.shared[0]);
    expect(line.test(shared), `shared ${JSON.stringify(shared)}`);
    await page.evaluate(() => { delete navigator.share; });
    await tapUi(page, daily);
    await until(page, () => window.copied.length === 1, null, 5000);
    expect(await page.evaluate(() => window.copied[0]) === shared, 'the clipboard got another line');
    const after = await state(page);
    expect(after.gameState === 'MainMenu' && !after.daily && after.levelIndex === 0, 'sharing played the day again');
    await context.close();
  }, { needed: false });

  await check('stars are earned on level 1, shown on the level map, and the level is replayed from the map', async () => {
    const { context, page, log } = await phone();
    logs.push(log);
    const win = async () => {
      await tapUi(page, 'MainMenu/Contents/MainMenuTap');
      await until(page, () => window.mergeshot.state().gameState === 'Gameplay');
      await page.waitForTimeout(300);
      const { end } = await shootToTheEnd(page);
      expect(end === 'LevelComplete', `level 1 ended ${end}`);
    };
    await win();
    await until(page, () => (window.mergeshot.state().prefs.LevelStars0 || 0) >= 1, null, 10_000);
    const stars = (await prefs(page)).LevelStars0;
    expect(stars <= 3, `stars ${stars}`);
    await page.waitForTimeout(1500);  // the stars fill in
    await page.screenshot({ path: path.join(outDir, 'level-1-stars.png') });
    await tapUi(page, 'LevelComplete/Contents/NextLevelButton');
    await until(page, () => window.mergeshot.state().gameState === 'MainMenu' && window.mergeshot.state().levelIndex === 1);

    await tapUi(page, 'MainMenu/Contents/LevelMapButton');
    await until(page, () => window.mergeshot.state().gameState === 'LevelMap');
    await until(page, () => window.mergeshot.ui('LevelMap/Contents/CloseButton').tap);
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(outDir, 'level-map.png') });
    expect(await textOf(page, 'LevelMap/Contents/Stop1/Number') === '1', 'the map does not start at level 1');
    expect((await ui(page, 'LevelMap/Contents/Stop2/Here')).shown, 'level 2 is not marked as the current one');
    expect(!(await ui(page, 'LevelMap/Contents/Stop1/Here')).shown, 'level 1 is still marked as the current one');
    // Level 2 is not won yet: its stars show the colour of a star not won.
    const empty = (await ui(page, 'LevelMap/Contents/Stop2/Stars/S1')).color;
    expect(await starsShown(page, 2, empty) === 0, 'level 2 shows stars before it is played');
    expect(await starsShown(page, 1, empty) === stars, `level 1 shows ${await starsShown(page, 1, empty)} stars, won ${stars}`);
    expect(await textOf(page, 'LevelMap/Contents/Stars/StarTotal/Amount') === String(stars), 'the map\'s star total');

    await tapUi(page, 'LevelMap/Contents/Stop1');
    await until(page, () => window.mergeshot.state().gameState === 'MainMenu');
    let s = await state(page);
    expect(s.level.name === 'Level 1' && s.levelIndex === 1, `the map's tap gave ${s.level.name} at ${s.levelIndex}`);
    await until(page, (p) => window.mergeshot.ui(p).text === 'Level 1', 'MainMenu/Contents/LevelBadge/LevelText', 5000);
    await win();
    s = await state(page);
    expect(s.prefs.LevelIndex === 1, `a replay's win moved the progress to ${s.prefs.LevelIndex}`);
    expect(s.prefs.LevelStars0 >= stars, `the best stars were not kept: ${s.prefs.LevelStars0} after ${stars}`);
    await tapUi(page, 'LevelComplete/Contents/NextLevelButton');
    await until(page, () => window.mergeshot.state().gameState === 'MainMenu');
    await until(page, (p) => window.mergeshot.ui(p).text === 'Level 2', 'MainMenu/Contents/LevelBadge/LevelText', 5000);
    await context.close();
  }, { needed: false });

  await check('a skin is bought in the shop with a tap and a confirm, worn, and still worn after a reload', async () => {
    const { context, page, log } = await phone({ saved: { CollectablesCount: 320, LevelIndex: 2 } });
    logs.push(log);
    const neon = 'Shop/Contents/Card4';
    const confirm = 'Shop/Contents/Confirm';
    await tapUi(page, 'MainMenu/Contents/ShopButton');
    await until(page, () => window.mergeshot.state().gameState === 'Shop');
    expect(await textOf(page, `${neon}/Status`) === '300 coins', `Neon: ${await textOf(page, `${neon}/Status`)}`);
    expect(await textOf(page, 'Shop/Contents/Card1/Status') === 'Wearing', 'the first skin is not worn');
    await tapUi(page, neon);
    await until(page, (p) => window.mergeshot.ui(p).shown, confirm, 5000);
    expect(await textOf(page, `${confirm}/Panel/Question`) === 'Buy Neon for 300 coins?', 'the question');
    expect((await prefs(page)).CollectablesCount === 320, 'coins spent on the first tap');
    const syncs = await page.evaluate(() => window.mergeshot.storageSyncs);
    await tapUi(page, `${confirm}/Panel/BuyButton`);
    await until(page, (p) => window.mergeshot.ui(p).text === 'Wearing', `${neon}/Status`, 5000);
    expect(!(await ui(page, confirm)).shown, 'the confirm stays up');
    const p = await prefs(page);
    expect(p.CollectablesCount === 20 && p.SkinOwned3 === 1 && p.SkinChosen === 3, `saved ${JSON.stringify(p)}`);
    await page.screenshot({ path: path.join(outDir, 'shop-bought.png') });
    await tapUi(page, 'Shop/Contents/CloseButton');
    await until(page, () => window.mergeshot.state().gameState === 'MainMenu');

    await until(page, (n) => window.mergeshot.storageSyncs > n, syncs);
    await page.reload();
    await framesDrawn(page, 10);
    await tapUi(page, 'MainMenu/Contents/ShopButton');
    await until(page, () => window.mergeshot.state().gameState === 'Shop');
    expect(await textOf(page, `${neon}/Status`) === 'Wearing', `after the reload Neon is ${await textOf(page, `${neon}/Status`)}`);
    expect((await prefs(page)).CollectablesCount === 20, 'the coins came back');
    await context.close();
  }, { needed: false });

  await check('after a fail on the shot limit, three more shots are bought once for coins and played', async () => {
    // Level 1 made a level of one shot whose target no shot reaches.
    const levelOne = { name: 'Level 1', components: [{ type: 'Level', manualValues: true, playerValues: [0], shotLimit: 1,
                                                      info: { target: 5, table: [{ column: [0] }] } }] };
    const { context, page, log } = await phone({ saved: { CollectablesCount: 100 }, levelOne });
    logs.push(log);
    const offer = 'LevelFailed/Contents/SecondChance/Button';
    await tapUi(page, 'MainMenu/Contents/MainMenuTap');
    await until(page, () => window.mergeshot.state().gameState === 'Gameplay');
    await page.waitForTimeout(300);
    expect((await shootToTheEnd(page, 1)).end === 'LevelFailed', 'the level did not fail');
    await until(page, (p) => window.mergeshot.ui(p).tap, offer, 10_000);
    expect(await textOf(page, `${offer}/Label`) === '+3 shots', `the offer: ${await textOf(page, `${offer}/Label`)}`);
    expect(await textOf(page, `${offer}/Price`) === '30 coins', `its price: ${await textOf(page, `${offer}/Price`)}`);
    await page.screenshot({ path: path.join(outDir, 'second-chance.png') });
    const coins = (await prefs(page)).CollectablesCount;  // the 100 and what the shot collected
    await tapUi(page, offer);
    await until(page, () => window.mergeshot.state().gameState === 'Gameplay', null, 10_000);
    const s = await state(page);
    expect(s.level.shotsLeft === 3 && s.prefs.CollectablesCount === coins - 30,
           `after buying with ${coins} coins: ${JSON.stringify(s.level)}, coins ${s.prefs.CollectablesCount}`);
    expect(await textOf(page, 'InGame/Contents/TopBar/ShotsText') === 'Shots 3', 'the shots shown');
    await page.waitForTimeout(300);
    const more = await shootToTheEnd(page, 3);
    expect(more.end === 'LevelFailed' && more.shots === 3, `the three shots: ${JSON.stringify(more)}`);
    await page.waitForTimeout(1000);
    expect(!(await ui(page, offer)).shown, 'offered twice in one attempt');
    await tapUi(page, 'LevelFailed/Contents/RetryButton');
    await until(page, () => window.mergeshot.state().gameState === 'MainMenu');
    await context.close();
  }, { needed: false });

} catch (error) {
  failure = error;
}
await endRun(failure, logs, browser, server);
