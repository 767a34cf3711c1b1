// The game in a page, seen through its draw list (fs_draw_list_json: what is on screen, in
// canvas pixels) and played with the browser's own pointer input at those places.
import { PageSession } from './browser.mjs';

const kCanvasWidth = 1280;
const kCanvasHeight = 720;

// Installed in the page before its scripts run, as window.fsScreen: the draw list's items that
// match every field of a query (a string or number matches exactly, a RegExp as a pattern).
function installScreenQueries() {
  const fits = (want, have) => (want instanceof RegExp ? want.test(have ?? '') : want === have);
  const matches = (item, query) => Object.entries(query).every(([key, want]) => fits(want, item[key]));
  let previous = null;
  window.fsScreen = {
    list: () => (window.fsFirstFrame ? Module.ccall('fs_draw_list_json', 'string') : '[]'),
    items(query, list = this.list()) {
      return JSON.parse(list).filter((item) => matches(item, query));
    },
    // Matches that showed the same whole screen on two frames running, or null; items that
    // match a query of `moving` (an endless animation) are left out of the comparison. The
    // game is then paused on that frame (resume() goes on), so a picture taken now shows it.
    still(query, moving = []) {
      const list = this.list();
      const steady = JSON.stringify(JSON.parse(list).filter((item) => !moving.some((m) => matches(item, m))));
      const same = steady === previous;
      previous = steady;
      const found = same ? this.items(query, list) : [];
      if (!found.length) return null;
      Module.pauseMainLoop();
      return found;
    },
    resume: () => Module.resumeMainLoop(),
  };
}

export const centre = (item) => ({ x: item.x + item.w / 2, y: item.y + item.h / 2 });

export class GamePage {
  static async open(browser, url, options = {}) {
    // Touch taps need a context with touch; the window is not 16:9, so the letterbox counts.
    const session = await PageSession.open(browser, null, {
      viewport: { width: 1100, height: 760 },
      hasTouch: true,
      ...options,
    });
    await session.context.addInitScript(installScreenQueries);
    const game = new GamePage(session);
    if (url) await game.goto(url);
    return game;
  }

  constructor(session) {
    this.session = session;
    this.page = session.page;
  }

  async goto(url) {
    await this.page.goto(url);
    await this.session.until('the first frame', () => window.fsFirstFrame === true);
  }

  async reload() {
    await this.page.reload();
    await this.session.until('the first frame after the reload', () => window.fsFirstFrame === true);
  }

  // What is on screen now that matches `query`, maybe nothing.
  items(query) {
    return this.page.evaluate((q) => fsScreen.items(q), query);
  }

  // session.until, telling what was on screen when the wait ends in a failure.
  async until(what, predicate, arg, options) {
    try {
      return await this.session.until(what, predicate, arg, options);
    } catch (error) {
      const shown = await this.items({}).catch(() => []);
      const named = (i) => (i.kind === 'text' ? JSON.stringify(i.text) : i.name ?? i.kind);
      error.message += `\non screen: ${shown.map((i) => `${named(i)}@${Math.round(i.x)},${Math.round(i.y)}`).join(', ')}`;
      throw error;
    }
  }

  // Waits until something matching `query` is on screen; resolves to all that match.
  see(what, query) {
    return this.until(what, (q) => { const found = fsScreen.items(q); return found.length ? found : null; }, query);
  }

  // Waits until nothing matching `query` is on screen.
  gone(what, query) {
    return this.until(what, (q) => window.fsFirstFrame && !fsScreen.items(q).length, query);
  }

  // Waits until the screen holds still on two frames running (but for what matches a query
  // of `moving`) with something matching `query`, and leaves the game paused on that frame
  // until resume().
  still(what, query, moving = []) {
    return this.until(what, ([q, m]) => fsScreen.still(q, m), [query, moving], { polling: 'raf' });
  }

  resume() {
    return this.page.evaluate(() => fsScreen.resume());
  }

  // Waits for `count` of the browser's animation frames, each a frame of the game's.
  frames(count) {
    return this.page.evaluate(
      (n) => new Promise((resolve) => {
        const next = () => (--n > 0 ? requestAnimationFrame(next) : resolve());
        requestAnimationFrame(next);
      }),
      count,
    );
  }

  // A canvas point in page coordinates: the canvas's box in the window, and the game's 16:9
  // picture letterboxed within it.
  async pagePoint({ x, y }) {
    const box = await this.page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    const scale = Math.min(box.width / kCanvasWidth, box.height / kCanvasHeight);
    return {
      x: box.left + (box.width - kCanvasWidth * scale) / 2 + x * scale,
      y: box.top + (box.height - kCanvasHeight * scale) / 2 + y * scale,
    };
  }

  // A finger's tap in the middle of an item.
  async tap(item) {
    const at = await this.pagePoint(centre(item));
    await this.page.touchscreen.tap(at.x, at.y);
  }

  // A mouse press at `from`, moved in steps to `to` and let go there (canvas points).
  async drag(from, to) {
    const start = await this.pagePoint(from);
    const end = await this.pagePoint(to);
    await this.page.mouse.move(start.x, start.y);
    await this.page.mouse.down();
    await this.page.mouse.move(end.x, end.y, { steps: 8 });
    await this.page.mouse.up();
  }

  // Hides the page as a switch to another tab does. Headless Chromium keeps its pages visible
  // whatever is done to their window (minimised, another tab in front), so the page is told.
  hide() {
    return this.page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
  }

  // The files IDBFS keeps in IndexedDB (a database per mount point, its store FILE_DATA), as
  // { path: text }; folders are left out.
  storedFiles() {
    return this.page.evaluate(async () => {
      const request = (r) => new Promise((resolve, reject) => {
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
      });
      const files = {};
      for (const { name } of await indexedDB.databases()) {
        const db = await request(indexedDB.open(name));
        if (db.objectStoreNames.contains('FILE_DATA')) {
          const store = db.transaction('FILE_DATA').objectStore('FILE_DATA');
          const [keys, values] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
          keys.forEach((key, i) => {
            if (values[i].contents) files[key] = new TextDecoder().decode(values[i].contents);
          });
        }
        db.close();
      }
      return files;
    });
  }

  close() {
    return this.session.close();
  }
}
