// The grown-ups' pages of companion-service in the system's Chromium: a parent signs up, links
// the child the desktop game's demo played as (and who played an earlier game on other days),
// reads the child's figures and charts (checked against the database), downloads them and
// erases the child; a teacher's class of 30 children, one taken out of it before the teacher
// deletes her account. Every page is checked by axe-core and kept
// as screenshots at a phone's and a desktop's width in build/web/artefacts/guardian/. The class
// page's server time is printed from the service's log, never asserted.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import https from 'node:https';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { kHangMs, PageSession, launchBrowser } from './support/browser.mjs';
import { artefacts, repoRoot } from './support/site.mjs';

const run = promisify(execFile);
const require = createRequire(import.meta.url);
const debugBuild = path.join(repoRoot, 'build/debug');
const serviceProgram = process.env.FS_COMPANION_SERVICE ?? path.join(debugBuild, 'src/service/companion-service');
const gameProgram = process.env.FS_DESKTOP_PROGRAM ?? path.join(debugBuild, 'src/app/fraction-shake');
const folder = artefacts('guardian');
const kChild = { name: 'sol', password: 'naranja-27' };
const kWidths = { phone: { width: 390, height: 844 }, desktop: { width: 1280, height: 800 } };
const kLevelTable = path.join(repoRoot, 'assets/levels.json');
// The game's counts since it started, in its records of statistics.
const kRunning = { right: 'OrdenesCorrectasSesion', wrong: 'OrdenesIncorrectasSesion', seconds: 'TiempoJuegoEfectivo' };

let temp;
let service;
let browser;

// companion-service on a database of its own, its log kept; resolves once it serves.
async function startService() {
  const cert = path.join(temp, 'cert');
  const db = path.join(temp, 'companion.sqlite');
  await run(serviceProgram, ['dev-cert', cert]);
  const { stdout } = await run(serviceProgram, ['token', 'add', '12', '--db', db]);
  // The dates are the devices' own clock's, without zone: the service's zone, far from any
  // other here, must change no day.
  const child = spawn(serviceProgram, [
    '--db', db, '--listen', '127.0.0.1:0', '--public', '127.0.0.1:0', '--levels', kLevelTable,
    '--cert', path.join(cert, 'cert.pem'), '--key', path.join(cert, 'key.pem'),
  ], { env: { ...process.env, TZ: 'Pacific/Kiritimati' } });
  const log = [];
  const ready = new Promise((resolve, reject) => {
    child.stderr.setEncoding('utf8');
    let pending = '';
    child.stderr.on('data', (chunk) => {
      pending += chunk;
      const lines = pending.split('\n');
      pending = lines.pop();
      for (const line of lines) {
        log.push(line);
        const serving = /HTTPS on 127\.0\.0\.1:(\d+) and the public site on 127\.0\.0\.1:(\d+)/.exec(line);
        if (serving) resolve({ api: Number(serving[1]), site: Number(serving[2]) });
      }
    });
    child.once('exit', (status) => reject(new Error(`companion-service ended (${status}):\n${log.join('\n')}`)));
  });
  const ports = await ready;
  return { child, log, db, cert, token: stdout.trim(), ...ports, origin: `https://127.0.0.1:${ports.api}` };
}

// The desktop game's demo against the service, as tools/service.sh starts it: the first run
// registers and plays a whole game, the next start reports the sessions cached by the first.
async function playDemo() {
  const env = {
    ...process.env,
    FRACTION_SHAKE_SERVICE: service.origin,
    FRACTION_SHAKE_SERVICE_SITE: `http://127.0.0.1:${service.site}`,
    FRACTION_SHAKE_CA_FILE: path.join(service.cert, 'cert.pem'),
    FRACTION_SHAKE_APP_TOKEN: service.token,
    FRACTION_SHAKE_DEMO_ACCOUNT: `${kChild.name}:${kChild.password}`,
    XDG_DATA_HOME: path.join(temp, 'share'),
    XDG_CONFIG_HOME: path.join(temp, 'config'),
  };
  const args = ['--headless', '--demo', '--data-dir', path.join(temp, 'data')];
  for (let start = 0; start < 2; ++start) await run(gameProgram, args, { env, timeout: 1_200_000 });
}

async function sql(query) {
  const { stdout } = await run('sqlite3', ['-json', service.db, query]);
  return stdout.trim() ? JSON.parse(stdout) : [];
}

// A request of the game's protocol on the service's HTTPS address, as the game sends it.
function protocol(request, fields) {
  const ca = readFileSync(path.join(service.cert, 'cert.pem'));
  return new Promise((resolve, reject) => {
    const body = new URLSearchParams(fields).toString();
    const sent = https.request(`${service.origin}/wsmobile/v1${request}`, {
      method: 'POST',
      ca,
      headers: { 'X-zemzemzem-app-token': service.token, 'Content-Type': 'application/x-www-form-urlencoded', 'Content-Length': Buffer.byteLength(body) },
    }, (answer) => {
      let text = '';
      answer.setEncoding('utf8');
      answer.on('data', (chunk) => { text += chunk; });
      answer.on('end', () => resolve(JSON.parse(text)));
    });
    sent.on('error', reject);
    sent.end(body);
  });
}

// One of the game's records of statistics as the client reports it (a JSON text).
function levelRecord({ level, seconds, right, wrong, stars = 0, menu = false }) {
  return JSON.stringify([{}, {
    NivelMaximoSesion: level, TiempoJuegoEfectivo: seconds, OrdenesCorrectasNivel: 0, OrdenesCorrectasSesion: right,
    OrdenesIncorrectasNivel: 0, OrdenesIncorrectasSesion: wrong, EstrellasNivel: stars, Score: 0,
    TiempoInvertidoNivel: 0, HighScore: 0, BackToMenu: menu,
  }]);
}

async function reportSessions(playerId, sessions) {
  const report = { game_sessions: sessions.map(({ start, end, records }) => ({
    player_id: String(playerId), game_id: 12, game_info: records.map(levelRecord), game_data: '', date_start: start, date_end: end, user_agent: 'web test',
  })) };
  assert.equal((await protocol('/game/reportsessions', { game_sessions: JSON.stringify(report) })).s, 1000);
}

// What the child played, read from the stored sessions with this test's own reading: the
// sessions in their order, each record's play what the game's counts since it started grew
// since the record before (all of them where one went down: the game started again), on the
// day of its session's end on the device's clock, as the date the device wrote says.
async function playsOf(playerId) {
  const sessions = await sql(
    `SELECT date_end, game_info FROM sessions WHERE player_id = ${playerId} ORDER BY date_end, received_at, content_hash`);
  const plays = [];
  let before = null;
  for (const { date_end: end, game_info: info } of sessions) {
    const day = /^(\d{4}-\d{2}-\d{2}) \d{2}:\d{2}:\d{2}$/.exec(end)?.[1];
    assert.ok(day, `a session's end written as the device writes its dates: ${end}`);
    for (const text of JSON.parse(info)) {
      for (const record of JSON.parse(text).filter((item) => 'NivelMaximoSesion' in item)) {
        const restarted = !before || Object.values(kRunning).some((count) => record[count] < before[count]);
        const play = { day, level: record.NivelMaximoSesion };
        for (const [name, count] of Object.entries(kRunning)) play[name] = record[count] - (restarted ? 0 : before[count]);
        plays.push(play);
        before = record;
      }
    }
  }
  return plays;
}

// The family of fractions of a level, from the game's level table: levels past its end play
// its last entry.
function familyOf(level) {
  const table = JSON.parse(readFileSync(kLevelTable, 'utf8')).level;
  const denominators = table[Math.min(Math.max(level, 1), table.length) - 1].LevelFractions.map((fraction) => fraction.den);
  const within = (family) => denominators.every((d) => family.includes(d));
  return within([2, 4, 8]) ? 'eighths' : within([2, 3, 6]) ? 'sixths' : 'mixed';
}

// Hours and minutes, as the pages write time.
function clockTime(seconds) {
  const minutes = Math.floor(seconds / 60);
  return `${Math.floor(minutes / 60)}:${String(minutes % 60).padStart(2, '0')}`;
}

// The lines each chart should show, worked out from the plays: a label's machine-readable
// form then its values, labels in order.
function expectedCharts(plays) {
  const lines = (key, fold, rank = (label) => label) => {
    const groups = new Map();
    for (const play of plays) groups.set(key(play), fold(groups.get(key(play)), play));
    return [...groups.entries()].sort(([a], [b]) => (rank(a) < rank(b) ? -1 : rank(a) > rank(b) ? 1 : 0))
      .map(([label, values]) => [String(label), ...values.map(String)]);
  };
  const orders = (sum = [0, 0], play) => [sum[0] + play.right, sum[1] + play.wrong];
  const families = ['eighths', 'sixths', 'mixed'];
  return {
    levels: lines((play) => play.day, (best = [0], play) => [Math.max(best[0], play.level)]),
    'per-level': lines((play) => play.level, orders),
    'per-family': lines((play) => familyOf(play.level), orders, (family) => families.indexOf(family)),
    days: lines((play) => play.day, (sum = [0], play) => [sum[0] + play.seconds]),
  };
}

// A chart as the page shows it: its table's lines in their machine-readable form, the values
// that table shows and the values written over the chart's bars.
function chartOnPage(page, id) {
  return page.evaluate((chart) => {
    const table = document.getElementById(`${chart}-data`);
    const svg = document.querySelector(`svg[aria-labelledby="${chart}-title"]`);
    if (!table || !svg) return null;
    return {
      lines: [...table.querySelectorAll('tbody tr')].map((row) => [...row.querySelectorAll('data')].map((data) => data.value)),
      shown: [...table.querySelectorAll('tbody td data')].map((data) => data.textContent),
      drawn: [...svg.querySelectorAll('text.value')].map((text) => text.textContent),
    };
  }, id);
}

// No serious or critical accessibility violation, and the page at both widths as PNG files.
async function checkPage(page, name) {
  await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
  const { violations } = await page.evaluate(() => globalThis.axe.run());
  const grave = violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
  assert.deepEqual(grave.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target).join(' ')})`), [], name);
  for (const [width, size] of Object.entries(kWidths)) {
    await page.setViewportSize(size);
    await page.screenshot({ path: path.join(folder, `${name}-${width}.png`), fullPage: true });
  }
  await page.setViewportSize(kWidths.desktop);
}

// A browser of its own; axe's script needs the pages' script policy set aside.
function openSession(extra = {}) {
  return PageSession.open(browser, null, { ignoreHTTPSErrors: true, bypassCSP: true, acceptDownloads: true, ...extra });
}

async function signUp(page, name, role) {
  await page.goto(`${service.origin}/guardian/signup`);
  await page.fill('#name', name);
  await page.fill('#password', 'a long passphrase');
  await page.fill('#again', 'a long passphrase');
  await page.check(`input[name=role][value=${role}]`);
  await Promise.all([page.waitForURL(`${service.origin}/guardian/`), page.click('form.card button[type=submit]')]);
}

// Clicks and waits for the page the form's answer leads to.
async function submit(page, selector) {
  await Promise.all([page.waitForEvent('framenavigated'), page.click(selector)]);
  await page.waitForLoadState('load');
}

async function submitChild(page, name, password) {
  await page.fill('#us', name);
  await page.fill('#ps', password);
  await submit(page, 'form[action$="add"] button, form[action$="link"] button');
}

before(async () => {
  temp = mkdtempSync(path.join(os.tmpdir(), 'guardian-web-'));
  service = await startService();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  service?.child.kill('SIGTERM');
  if (temp) rmSync(temp, { recursive: true, force: true });
});

test('a parent signs up, reads the demo child\'s figures, downloads them and erases the child', { timeout: 1_800_000 }, async () => {
  await playDemo();
  const [player] = await sql(`SELECT id FROM players WHERE name_key = '${kChild.name}'`);
  assert.ok(player, 'the demo registered its child');
  const demoSessions = await sql(`SELECT COUNT(*) AS n FROM sessions WHERE player_id = ${player.id}`);
  assert.ok(demoSessions[0].n > 0, 'the demo reported its sessions');
  // An earlier game of the child's on the same device, dated as its clock wrote it: level 2
  // left for the menu and won after midnight, in a session that ends on the next day; then
  // the game started again two days later.
  await reportSessions(player.id, [
    { start: '2024-03-01 23:40:00', end: '2024-03-01 23:58:30', records: [
      { level: 1, seconds: 300, right: 4, wrong: 2, stars: 2 },
      { level: 2, seconds: 420, right: 6, wrong: 5, menu: true }] },
    { start: '2024-03-01 23:59:00', end: '2024-03-02 00:20:00', records: [
      { level: 2, seconds: 600, right: 9, wrong: 6, stars: 1 },
      { level: 3, seconds: 800, right: 12, wrong: 9, stars: 3 }] },
    { start: '2024-03-04 08:00:00', end: '2024-03-04 08:05:00', records: [
      { level: 4, seconds: 120, right: 3, wrong: 1, stars: 3 },
      { level: 5, seconds: 200, right: 5, wrong: 4, menu: true }] },
  ]);
  const sessions = await sql(`SELECT COUNT(*) AS n FROM sessions WHERE player_id = ${player.id}`);
  const plays = await playsOf(player.id);
  const total = (name) => plays.reduce((sum, play) => sum + play[name], 0);

  const session = await openSession();
  const { page } = session;
  await page.goto(`${service.origin}/guardian/signup`);
  await checkPage(page, 'signup');
  await signUp(page, 'Ana Pérez', 'parent');
  await submitChild(page, kChild.name, kChild.password);
  await checkPage(page, 'home');
  await Promise.all([page.waitForURL(/\/guardian\/child\/\d+$/), page.click(`a[href="/guardian/child/${player.id}"]`)]);
  await checkPage(page, 'child');

  // The figures the page shows, against the database's own rows: the highest level the
  // records name, the best stars of each level finished (the service's trophy table), the
  // orders and time of every play, one line per session.
  const figure = async (id) => (await page.textContent(`#figure-${id}`)).trim();
  const [{ level }] = await sql(
    `SELECT MAX(json_extract(r.value, '$[1].NivelMaximoSesion')) AS level FROM sessions s, json_each(s.game_info) r WHERE s.player_id = ${player.id}`);
  const [{ stars }] = await sql(`SELECT COALESCE(SUM(stars), 0) AS stars FROM level_results WHERE player_id = ${player.id}`);
  assert.equal(await figure('level'), String(level));
  assert.equal(await figure('stars'), String(stars));
  assert.equal(await figure('right'), String(total('right')));
  assert.equal(await figure('wrong'), String(total('wrong')));
  assert.equal(await figure('time'), clockTime(total('seconds')));
  assert.equal(await page.locator('table.figures tbody tr').count(), sessions[0].n);

  // Each chart's lines, in the table a screen reader reads, against the plays; the values
  // that table shows are those over the chart's bars, label by label, series by series.
  const expected = expectedCharts(plays);
  assert.deepEqual(expected.days.slice(0, 3).map(([day]) => day), ['2024-03-01', '2024-03-02', '2024-03-04']);
  for (const [id, lines] of Object.entries(expected)) {
    const chart = await chartOnPage(page, id);
    assert.ok(chart, `the page has the chart ${id} and its table`);
    assert.deepEqual(chart.lines, lines, id);
    assert.deepEqual(chart.drawn, chart.shown, id);
  }
  const days = await chartOnPage(page, 'days');
  assert.deepEqual(days.shown, expected.days.map(([, seconds]) => clockTime(Number(seconds))));

  // The CSV holds the records the figures came from.
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('a[href$="export.csv"]')]);
  const csvFile = path.join(folder, 'child.csv');
  await download.saveAs(csvFile);
  const rows = readFileSync(csvFile, 'utf8').trim().split('\r\n').slice(1).map((line) => line.split(','));
  const sum = (column) => rows.reduce((total, row) => total + Number(row[column]), 0);
  assert.ok(rows.length > 0);
  assert.equal(String(sum(3)), await figure('right'));
  assert.equal(String(sum(4)), await figure('wrong'));
  assert.equal(String(Math.max(...rows.map((row) => Number(row[2])))), String(level));

  await page.click('a[href$="/erase"]');
  await checkPage(page, 'erase');
  await page.fill('#confirm', kChild.name.toUpperCase());
  await submit(page, 'button.danger');
  assert.match(await page.textContent('[role=status]'), /erased/);
  for (const table of ['players', 'sessions', 'level_results', 'guardian_children'])
    assert.deepEqual(await sql(`SELECT COUNT(*) AS n FROM ${table}`), [{ n: 0 }], table);
  session.check();
  await session.close();
});

test('a teacher\'s class of 30 children renders its table', { timeout: kHangMs * 5 }, async () => {
  // Thirty children, each with one finished level, registered and reported over the protocol.
  const children = [];
  for (let i = 1; i <= 30; ++i) {
    const name = `alumno${String(i).padStart(2, '0')}`;
    const made = await protocol('/user/register', { us: name, psa: 'clave-1234', psb: 'clave-1234', qs: '3', aw: 'Luna', ed: '9', pp: 'True' });
    assert.equal(made.s, 300, JSON.stringify(made));
    const now = new Date().toISOString().slice(0, 19).replace('T', ' ');
    await reportSessions(made.player_data.id, [{ start: now, end: now, records: [
      { level: 1 + (i % 5), seconds: 60 * i, right: i, wrong: i % 4, stars: i % 4 }] }]);
    children.push({ name, right: i, wrong: i % 4 });
  }

  // The class's name typed wrong is answered 400, which the browser logs.
  const session = await openSession({ allowErrors: [/status of 400 .*\/guardian\/class\/\d+\/erase\)$/] });
  const { page } = session;
  await signUp(page, 'Profe Rosa', 'teacher');
  await page.fill('#class-name', '4º B');
  await Promise.all([page.waitForURL(/\/guardian\/class\/\d+$/), page.click('form[action$="classes"] button')]);
  const classUrl = page.url();
  for (const child of children) await submitChild(page, child.name, 'clave-1234');
  await page.goto(classUrl);
  const lines = await page.locator('table.figures tbody tr').evaluateAll((rows) =>
    rows.map((row) => [...row.querySelectorAll('th, td')].map((cell) => cell.textContent.trim())));
  assert.deepEqual(lines.map((line) => [line[0], line[3], line[4]]),
    children.map((child) => [child.name, String(child.right), String(child.wrong)]));
  await checkPage(page, 'class');

  // The service's own time for the table, from its log line of each request.
  const classPath = new URL(classUrl).pathname;
  for (let i = 0; i < 5; ++i) await page.goto(classUrl);
  const times = service.log
    .map((line) => new RegExp(`GET ${classPath} 200 (\\d+)ms`).exec(line))
    .filter(Boolean)
    .map((match) => Number(match[1]))
    .slice(-5)
    .sort((a, b) => a - b);
  assert.equal(times.length, 5);
  console.log(`class of 30: server time ${times.join(', ')} ms (median ${times[2]} ms)`);

  // The first child leaves the class; then the teacher deletes her account, the children stay.
  await submit(page, 'table.figures tbody tr:first-child form[action$="/remove"] button');
  assert.equal(await page.locator('table.figures tbody tr').count(), children.length - 1);

  // A second class is deleted only once its name is typed again; the first keeps its children.
  await page.goto(`${service.origin}/guardian/`);
  await page.fill('#class-name', '4º C');
  await Promise.all([page.waitForURL(/\/guardian\/class\/\d+$/), page.click('form[action$="classes"] button')]);
  await submitChild(page, children[1].name, 'clave-1234');
  await page.click('a[href$="/erase"]');
  await checkPage(page, 'class-erase');
  await page.fill('#confirm', '4º B');
  await submit(page, 'button.danger');
  assert.ok(await page.locator('[role=alert]').isVisible());
  assert.deepEqual(await sql('SELECT COUNT(*) AS n FROM classes'), [{ n: 2 }]);
  await page.fill('#confirm', '4º c');
  await submit(page, 'button.danger');
  assert.match(await page.textContent('[role=status]'), /deleted/);
  assert.deepEqual(await sql('SELECT name FROM classes'), [{ name: '4º B' }]);
  assert.deepEqual(await sql('SELECT COUNT(*) AS n FROM class_members'), [{ n: children.length - 1 }]);

  await page.goto(`${service.origin}/guardian/`);
  await page.click('a[href="/guardian/account/erase"]');
  await checkPage(page, 'account');
  await page.fill('#confirm', 'profe rosa');
  await submit(page, 'button.danger');
  assert.match(await page.textContent('[role=status]'), /deleted/);
  assert.deepEqual(await sql("SELECT COUNT(*) AS n FROM guardians WHERE role = 'teacher'"), [{ n: 0 }]);
  for (const table of ['classes', 'class_members', 'guardian_children'])
    assert.deepEqual(await sql(`SELECT COUNT(*) AS n FROM ${table}`), [{ n: 0 }], table);
  assert.deepEqual(await sql('SELECT COUNT(*) AS n FROM players'), [{ n: children.length }]);
  session.check();
  await session.close();
});
