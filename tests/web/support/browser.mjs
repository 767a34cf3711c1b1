// The system's Chromium, headless, driven through playwright-core (never a browser of its own),
// and a page session that fails on the first console error or uncaught page error.
import { accessSync, constants } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';

// Limits that only catch a hang: a busy 2-core machine runs the game many times slower than
// a desktop, so nothing here measures how fast the page is.
export const kHangMs = 180_000;

// $CHROMIUM, or the first chromium on PATH.
export function chromiumPath() {
  const candidates = process.env.CHROMIUM
    ? [process.env.CHROMIUM]
    : (process.env.PATH ?? '')
        .split(path.delimiter)
        .filter(Boolean)
        .flatMap((folder) => ['chromium', 'chromium-browser'].map((name) => path.join(folder, name)));
  for (const file of candidates) {
    try {
      accessSync(file, constants.X_OK);
      return file;
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium: install the Debian package chromium or set CHROMIUM');
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: [
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      // The page is often in the background of a busy machine; its frames must go on.
      '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding',
      '--disable-backgrounding-occluded-windows',
      '--autoplay-policy=no-user-gesture-required',
    ],
  });
}

// One page in a context of its own (its own localStorage and IndexedDB), watched for errors.
// `allowErrors` holds patterns of the console errors a test expects, matched against
// "console error: TEXT (ADDRESS)"; the other options are the browser context's.
export class PageSession {
  static async open(browser, url, { allowErrors = [], ...contextOptions } = {}) {
    // English, as the desktop tour the screens are compared with.
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, locale: 'en-US', ...contextOptions });
    const page = await context.newPage();
    const session = new PageSession(context, page, allowErrors);
    if (url) await page.goto(url);
    return session;
  }

  constructor(context, page, allowErrors) {
    this.context = context;
    this.page = page;
    this.logs = [];
    this.errors = [];
    this.allowErrors = allowErrors;
    this.logWaiters = [];
    this.failed = new Promise((_, reject) => {
      this.fail = (message) => {
        this.errors.push(message);
        reject(new Error(`the page failed: ${message}`));
      };
    });
    this.failed.catch(() => {});  // rejections are read by until() and check()
    page.on('console', (message) => {
      const text = message.text();
      this.logs.push(text);
      for (const waiter of this.logWaiters) if (waiter.pattern.test(text)) waiter.resolve(text);
      if (message.type() !== 'error') return;
      const error = `console error: ${text} (${message.location().url || 'no address'})`;
      if (!this.allowErrors.some((pattern) => pattern.test(error))) this.fail(error);
    });
    page.on('pageerror', (error) => this.fail(`page error: ${error.stack ?? error.message}`));
    page.on('crash', () => this.fail('the page crashed'));
  }

  // Resolves to what `predicate(arg)` returns in the page once it is truthy, or rejects at
  // once when the page fails meanwhile; `what` names the wait when it hangs.
  async until(what, predicate, arg, { timeout = kHangMs, polling = 100 } = {}) {
    const waiting = this.page.waitForFunction(predicate, arg, { timeout, polling });
    waiting.catch(() => {});
    let handle;
    try {
      handle = await Promise.race([waiting, this.failed]);
    } catch (error) {
      error.message = `waiting for ${what}: ${error.message}`;
      throw error;
    }
    const value = await handle.jsonValue();
    await handle.dispose();
    return value;
  }

  // Resolves to what `check()` (a function of the test's) resolves to once it is truthy,
  // asking again every `interval` ms; for what waitForFunction cannot see, as IndexedDB.
  async poll(what, check, { timeout = kHangMs, interval = 200 } = {}) {
    const limit = Date.now() + timeout;
    for (;;) {
      this.check();
      const value = await check();
      if (value) return value;
      if (Date.now() > limit) throw new Error(`waiting for ${what}: nothing after ${timeout} ms`);
      await new Promise((resolve) => setTimeout(resolve, interval));
    }
  }

  // The first console line, past or coming, that matches `pattern`.
  log(what, pattern, { timeout = kHangMs } = {}) {
    const seen = this.logs.find((line) => pattern.test(line));
    if (seen !== undefined) return Promise.resolve(seen);
    let timer;
    const coming = new Promise((resolve, reject) => {
      this.logWaiters.push({ pattern, resolve });
      timer = setTimeout(() => reject(new Error(`waiting for ${what}: no log line ${pattern} in ${timeout} ms`)), timeout);
    });
    return Promise.race([coming, this.failed]).finally(() => clearTimeout(timer));
  }

  // Throws when the page logged an error or threw.
  check() {
    if (this.errors.length) throw new Error(`the page failed:\n${this.errors.join('\n')}`);
  }

  close() {
    return this.context.close();
  }
}

// Runs `body(session)` on a fresh page and fails it on any page error, even one that came
// after the body's last wait.
export async function withPage(browser, url, body, options) {
  const session = await PageSession.open(browser, url, options);
  try {
    await body(session);
    session.check();
  } finally {
    await session.close();
  }
}
