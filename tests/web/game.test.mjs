// A player's first visit to the page, played with taps and drags on the canvas at the places
// the draw list shows: the start-up screens, level 1 served order by order to its summary,
// the progress handed to the page and kept in IndexedDB, the page hidden during level 2, and
// a reload that brings the best score back. Any console error fails it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launchBrowser } from './support/browser.mjs';
import { centre, GamePage } from './support/game.mjs';
import { serveFolder } from './support/server.mjs';
import { builtSite } from './support/site.mjs';

// Canvas x of the three places customers wait at.
const kPlaceX = [240, 640, 1040];
const kCustomer = { element: /^Customer\d$/, name: /^customer\d+_\d+$/ };
// The offline player the companion plays as; the page's own player rides along in the game.
const kCompanionPlayer = '0';

// "3/8" → 0.375, "1L" and "3/2L" (a goal) → litres, "?" → null.
function amountOf(text) {
  if (text === '?') return null;
  const match = /^(\d+)(?:\/(\d+))?L?$/.exec(text);
  assert.ok(match, `not an amount: ${text}`);
  return Number(match[1]) / Number(match[2] ?? 1);
}

// A text the game hands the page: "[progress, extra]", two JSON objects.
function gameInfo(text) {
  const value = JSON.parse(text);
  assert.ok(Array.isArray(value) && value.length === 2, `not [progress, extra]: ${text}`);
  for (const part of value) assert.ok(part && typeof part === 'object' && !Array.isArray(part), text);
  return value;
}

const byElement = (a, b) => a.element.localeCompare(b.element);

// The first customer who stands at a place and is not served yet (a served or lost order
// leaves its mark on the place's clock), then a tap on them.
async function tapWaitingCustomer(game) {
  const customer = await game.until(
    'a customer waiting at the bar',
    ([query, places]) => {
      const middle = (item) => item.x + item.w / 2;
      const marked = fsScreen.items({ name: /^mark_/ }).map(middle);
      const place = (c) => places.find((x) => Math.abs(middle(c) - x) < 12);
      return (
        fsScreen.items(query).find((c) => place(c) !== undefined && !marked.some((x) => Math.abs(x - place(c)) < 60)) ??
        null
      );
    },
    [kCustomer, kPlaceX],
  );
  await game.tap(customer);
}

// The order on the sliders' screen: the amount for each slider, the hidden one worked out from
// the goal.
async function readOrder(game) {
  const labels = (await game.see('the order beside the sliders', { element: /^OrderLabel\d$/ })).sort(byElement);
  const [goal] = await game.see('the goal', { element: 'GoalAmount' });
  const amounts = labels.map((label) => amountOf(label.text));
  const hidden = amounts.indexOf(null);
  assert.ok(hidden >= 0 && amounts.lastIndexOf(null) === hidden, `one hidden amount: ${labels.map((l) => l.text)}`);
  amounts[hidden] = amountOf(goal.text) - amounts.reduce((sum, a) => sum + (a ?? 0), 0);
  assert.ok(amounts[hidden] >= 0 && amounts[hidden] <= 1, `the hidden amount ${amounts[hidden]}`);
  return amounts;
}

// Drags slider `index`'s handle to `amount` and waits until the handle rests there.
async function setSlider(game, index, amount) {
  const [bar] = await game.items({ element: `Slider${index}`, name: /^slider_/ });
  const inRow = (handle) => Math.abs(centre(handle).y - centre(bar).y) < bar.h / 2;
  const handle = (await game.items({ name: 'slider_knob' })).find(inRow);
  assert.ok(bar && handle, `slider ${index} and its handle`);
  // At zero the handle's left half hangs off the bar, where a press reaches nothing.
  const from = { x: Math.max(centre(handle).x, bar.x + handle.w / 4), y: centre(bar).y };
  const to = { x: bar.x + bar.w * amount, y: centre(bar).y };
  await game.drag(from, to);
  // The slider snaps to the nearest mark: within half an eighth of the bar.
  await game.until(
    `slider ${index} at ${amount}`,
    ([y, x, slack]) =>
      fsScreen.items({ name: 'slider_knob' }).some((h) => Math.abs(h.y + h.h / 2 - y) < 30 && Math.abs(h.x + h.w / 2 - x) < slack),
    [centre(bar).y, to.x, bar.w / 16],
  );
}

// One order as a player serves it; resolves once the boss has judged the glass.
async function serveOrder(game) {
  await tapWaitingCustomer(game);
  await game.see('the cloud with the order', { name: 'cloud' });
  await game.tap((await game.see('the cloud\'s button', { name: 'button_attend' }))[0]);
  await game.see('the send button', { name: 'button_send' });
  const amounts = await readOrder(game);
  for (const [index, amount] of amounts.entries()) if (amount > 0) await setSlider(game, index, amount);
  await game.tap((await game.items({ name: 'button_send' }))[0]);

  // The glass passes the machines and fills to the brim: the goal is the whole glass.
  await game.until('the glass to begin filling', () => fsScreen.items({ name: /^layer_/ }).some((l) => l.fill > 0));
  await game.until('the glass to be full', () => fsScreen.items({ name: /^layer_/ }).some((l) => l.fill >= 0.99));
  const [boss] = await game.see('the boss', { name: /^boss_(happy|angry)$/ });
  assert.equal(boss.name, 'boss_happy', `the order ${amounts} was judged wrong`);
  await game.gone('the boss to leave', { name: /^boss_/ });
}

let browser;
let site;
before(async () => {
  site = await serveFolder(builtSite());
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await site?.close();
});

test('a first visit: start-up, level 1 by hand, the page hidden, a reload', { timeout: 1_800_000 }, async (t) => {
  // Two game frames of 1/60 s per animation frame: the game's clock follows the frames, so a
  // busy machine slows the game down rather than stretching its frames (at long frames the
  // glass can pass a machine or the end of the track between two looks, and stops there).
  const game = await GamePage.open(browser, `${site.origin}/?id=ana-7&user=Ana&speed=2`);
  let score;
  // Each step goes on from the one before: after a failure the rest would only wait in vain.
  let broken = false;
  const step = (name, body) =>
    t.test(name, async (s) => {
      if (broken) return s.skip('an earlier step failed');
      try {
        await body(s);
      } catch (error) {
        broken = true;
        throw error;
      }
    });
  try {
    await step('the splash, the intro and the menu show', async () => {
      await game.see('the splash', { name: 'splash_logo' });
      await game.see('the splash\'s name', { kind: 'text', text: 'ZemApp' });
      await game.gone('the splash to end', { name: 'splash_logo' });
      await game.tap((await game.see('the intro\'s start button', { name: 'button_start' }))[0]);
      await game.see('the intro\'s first line', { kind: 'text', text: /^Hello there! Welcome to Fraction Shake/ });
      await game.tap((await game.see('the intro\'s skip button', { name: 'button_skip' }))[0]);
      await game.see('the menu', { name: 'button_play_big' });
      const [best] = await game.see('the best score', { element: 'BestScore' });
      assert.equal(best.text, '0', 'a first visit has no best score');
    });

    await step('level 1 played by hand to its summary', async () => {
      await game.tap((await game.items({ name: 'button_play_big' }))[0]);
      await game.tap((await game.see('the tutorial\'s leave button', { element: 'ExitButton' }))[0]);
      await game.see('level 1', { kind: 'text', text: 'Level: 1' });
      for (let order = 0; order < 3; ++order) await serveOrder(game);
      await game.see('the summary', { kind: 'text', text: 'Summary' });
      await game.see('three right orders', { kind: 'text', text: 'Right orders: 3' });
    });

    await step('the level\'s save is kept on the device, in IndexedDB', async () => {
      // The companion's texts for the session, "[{}, {the level's figures}]", and the progress.
      const running = `/data/runningSession_${kCompanionPlayer}.db`;
      const save = `/data/gameSave_${kCompanionPlayer}.db`;
      const files = await game.session.poll('the level\'s save in IndexedDB', async () => {
        const stored = await game.storedFiles();
        return stored[running] && stored[save] && stored;
      });
      const session = JSON.parse(files[running]);
      assert.equal(session.player_id, kCompanionPlayer);
      assert.equal(session.game_info.length, 1, 'one text for the one level');
      const [, figures] = gameInfo(session.game_info[0]);
      assert.equal(figures.OrdenesCorrectasNivel, 3);
      score = figures.Score;
      assert.ok(score > 0, `the level's score ${score}`);
      // The summary counts its score up to the one saved.
      await game.see('the summary\'s score', { kind: 'text', text: `Score: ${score}` });
      assert.deepEqual(JSON.parse(JSON.parse(files[save]).game_data), { BestScore: score, SelectedLanguage: 'English' });
    });

    // Each save reaches the page too, which keeps the progress for the player.
    await step('the page receives "[progress, extra]" texts and keeps the progress', async () => {
      const texts = await game.page.evaluate(() => window.hostPage.gameInfoLog);
      assert.ok(texts.length > 0, 'no setGameInfo text reached the page');
      for (const text of texts) gameInfo(text);
      assert.equal(gameInfo(texts.at(-1))[0].BestScore, score);
      const kept = await game.page.evaluate(() => localStorage.getItem('fraction-shake.progress.ana-7'));
      assert.deepEqual(JSON.parse(kept), { BestScore: score, SelectedLanguage: 'English' });
    });

    await step('hidden during level 2, the game caches its session in IndexedDB', async () => {
      // The summary takes the next press a frame after its count has ended.
      await game.frames(3);
      await game.tap((await game.see('the next level button', { element: 'NextLevelButton' }))[0]);
      await game.see('level 2', { kind: 'text', text: 'Level: 2' });
      await game.see('level 2\'s first customer', kCustomer);
      const cache = `/sessionsCache_${kCompanionPlayer}.db`;
      assert.ok(!Object.keys(await game.storedFiles()).some((f) => f.endsWith(cache)), 'no cached session before');
      await game.hide();
      await game.session.poll('the cached session in IndexedDB', async () =>
        Object.keys(await game.storedFiles()).some((file) => file.endsWith(cache)),
      );
      // The pause's other changes may be stored by a later copy.
      await game.page.evaluate(() => Module.fsWeb.dataSaved());
      const files = await game.storedFiles();
      const cached = JSON.parse(Object.entries(files).find(([file]) => file.endsWith(cache))[1]);
      assert.equal(cached.game_sessions.length, 1);
      const [session] = cached.game_sessions;
      assert.equal(session.player_id, kCompanionPlayer);
      assert.ok(session.game_info.length > 0, 'the cached session holds level 1\'s record');
      for (const text of session.game_info) gameInfo(text);
      // Once cached, the running copy has done its work.
      assert.ok(!Object.keys(files).some((f) => f.includes('runningSession_')), Object.keys(files).join(', '));
    });

    await step('after a reload the page hands the progress back and the menu shows it', async () => {
      // What the page kept for the player goes back through SetSave at the next start.
      await game.reload();
      await game.session.log('the progress handed back', new RegExp(`^BestScore from DB: ${score} SelectedLanguage: English$`));
      await game.gone('the splash to end', { name: 'splash_logo' });
      await game.tap((await game.see('the intro\'s start button', { name: 'button_start' }))[0]);
      await game.tap((await game.see('the intro\'s skip button', { name: 'button_skip' }))[0]);
      // A player with progress sees the level map and the way on instead of the play button.
      await game.see('the menu\'s way on', { name: 'button_go_on' });
      const [best] = await game.items({ element: 'BestScore' });
      assert.equal(best.text, String(score));
    });
    game.session.check();
  } finally {
    await game.close();
  }
});
