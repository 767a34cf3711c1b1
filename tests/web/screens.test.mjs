// The browser draws the game's screens as the desktop does: the same screens reached in the
// page and in the desktop program's screenshot tour (--screenshots), compared pixel by pixel.
// And it tells them as the desktop does: on F1 the page's live region holds the words the tour
// writes beside each picture (<screen>.txt), the desktop announcer's description.
//
// Tolerance: the mean absolute difference of the colour channels, 0 to 255, at most
// kTolerance, over the screen less what moves on it for good. The two draw through different
// renderers (WebGL against SDL's software one), which smooth the edges of text and pictures a
// little differently: the same screen measures 0.1 to 0.4. Two different screens measure 60
// and more, so the limit sits well above the first and far below the second, and each browser
// screen must also be nearest to its own desktop screen. Pictures, differences (red, four
// times over; masked blue) and the table of measures are kept in build/web/artefacts/screens/.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { promisify } from 'node:util';
import { after, before, test } from 'node:test';

import { launchBrowser } from './support/browser.mjs';
import { GamePage } from './support/game.mjs';
import { compareScreens } from './support/images.mjs';
import { serveFolder } from './support/server.mjs';
import { artefacts, builtSite, repoRoot } from './support/site.mjs';

const kTolerance = 3;
const desktopProgram = process.env.FS_DESKTOP_PROGRAM ?? path.join(repoRoot, 'build/debug/src/app/fraction-shake');
const folder = artefacts('screens');
const desktopFolder = path.join(folder, 'desktop');

// For as long as the intro waits (under the splash too), its start button pulses and its
// characters breathe: the pictures are compared without them.
const kPulsing = [{ name: 'button_start' }, { name: 'intro_characters' }];

// In tour order: how the page reaches each screen from the one before and waits for it to hold
// still (the game is then paused on that frame until the picture is taken), and what moves on
// it for good. The splash is passed through but not compared: its veil keeps whatever sliver
// of black the fade-in's last frame left, which depends on the frame times.
const screens = [
  {
    name: 'intro',
    reach: async (game) => {
      await game.gone('the splash to end', { name: 'splash_logo' });
      const [start] = await game.see('the start button', { name: 'button_start' });
      await game.tap(start);
      return game.still('the first line of the intro', { kind: 'text', text: /^Hello there!/, alpha: 1 }, kPulsing);
    },
    moving: kPulsing,
  },
  {
    name: 'menu',
    reach: async (game) => {
      await game.tap((await game.see('the skip button', { name: 'button_skip' }))[0]);
      return game.still('the menu', { name: 'button_play_big' });
    },
    moving: [],
  },
  {
    name: 'options',
    reach: async (game) => {
      await game.tap((await game.see('the options button', { name: 'button_options' }))[0]);
      return game.still('the options', { name: 'button_close' });
    },
    moving: [],
  },
];

// F1 on the screen showing: what the page's live region then holds, the region emptied first
// so that only this request's words count.
async function saidOnF1(game) {
  const region = await game.page.evaluate(() => {
    const found = document.getElementById('fs-announcer');
    found?.replaceChildren();
    return found && found.getAttribute('aria-live');
  });
  assert.equal(region, 'polite', 'the page has its live region, #fs-announcer, aria-live="polite"');
  await game.page.keyboard.press('F1');
  return game.until('the live region to hold the words for F1', () =>
    document.getElementById('fs-announcer').textContent || null);
}

// The box an item sweeps while it pulses or breathes (a tenth of its size either way).
const sweep = (item) => ({ x: item.x - item.w / 10, y: item.y - item.h / 10, w: item.w * 1.2, h: item.h * 1.2 });

let browser;
let site;
before(async () => {
  assert.ok(existsSync(desktopProgram), `no desktop program at ${desktopProgram}: build the debug preset`);
  rmSync(desktopFolder, { recursive: true, force: true });
  // The tour runs headless, without a display; in English, as the page.
  const env = { ...process.env, LC_ALL: 'en_US.UTF-8', LANG: 'en_US.UTF-8' };
  await promisify(execFile)(desktopProgram, ['--screenshots', desktopFolder], { env, timeout: 600_000 });
  site = await serveFolder(builtSite());
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await site?.close();
});

test('the browser shows and tells the intro, the menu and its options as the desktop does', { timeout: 900_000 }, async () => {
  const game = await GamePage.open(browser, null, { viewport: { width: 1280, height: 720 }, hasTouch: true });
  const shots = {};
  const said = {};
  try {
    await game.goto(`${site.origin}/`);
    for (const screen of screens) {
      await screen.reach(game);
      const masks = [];
      for (const query of screen.moving) masks.push(...(await game.items(query)).map(sweep));
      shots[screen.name] = { png: await game.page.screenshot(), masks };
      writeFileSync(path.join(folder, `${screen.name}-browser.png`), shots[screen.name].png);
      await game.resume();
      said[screen.name] = await saidOnF1(game);
    }
    game.session.check();
  } finally {
    await game.close();
  }

  // The screen's words, then those of the control with the keyboard's focus if one has it.
  for (const { name } of screens) {
    const told = readFileSync(path.join(desktopFolder, `${name}.txt`), 'utf8');
    assert.ok(told.length > 0, `the tour tells the ${name} in words`);
    assert.ok(said[name] === told || said[name].startsWith(`${told} `),
              `the live region on the ${name}: ${JSON.stringify(said[name])}, the desktop: ${JSON.stringify(told)}`);
  }

  const desktop = Object.fromEntries(
    screens.map(({ name }) => [name, readFileSync(path.join(desktopFolder, `${name}.png`))]),
  );
  const report = [];
  for (const { name } of screens) {
    const distances = {};
    for (const other of Object.keys(desktop)) {
      const { mean, diff } = await compareScreens(browser, shots[name].png, desktop[other], shots[name].masks);
      distances[other] = mean;
      if (other === name) writeFileSync(path.join(folder, `${name}-difference.png`), diff);
    }
    report.push(`${name}: ${Object.entries(distances).map(([k, v]) => `${k} ${v.toFixed(2)}`).join(', ')}`);
    const nearest = Object.keys(distances).reduce((a, b) => (distances[a] <= distances[b] ? a : b));
    assert.equal(nearest, name, `the browser's ${name} looks most like the desktop's ${nearest}\n${report.join('\n')}`);
    assert.ok(distances[name] <= kTolerance, `the browser's ${name} differs by ${distances[name].toFixed(2)} (limit ` +
      `${kTolerance}); see ${folder}\n${report.join('\n')}`);
  }
  writeFileSync(path.join(folder, 'differences.txt'), `${report.join('\n')}\n`);
});
