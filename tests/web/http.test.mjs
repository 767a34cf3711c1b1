// host::Http on the browser's fetch: the http-probe program (tests/web/http_probe.cpp) runs
// its cases in a page against a server on another port, so every request is cross-origin and
// lives by the CORS headers, and prints one line per case.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { launchBrowser, withPage } from './support/browser.mjs';
import { folderHandler, listen } from './support/server.mjs';
import { webBuild } from './support/site.mjs';

const probeDir = path.join(webBuild, 'tests/web');
const kCap = 8 * 1024 * 1024;
const kPicture = Buffer.from('89504e470d0a1a0a0000000d49484452ff007f', 'hex');

// The endpoints the probe's cases ask for.
function endpoints(request, response) {
  const cors = { 'Access-Control-Allow-Origin': '*' };
  const url = new URL(request.url, 'http://localhost');
  const send = (status, body, headers = {}) => response.writeHead(status, { ...cors, ...headers }).end(body);
  const route = `${request.method} ${url.pathname}`;
  if (request.method === 'OPTIONS') {
    // A request that asks first when it need not fails.
    if (url.pathname !== '/headers') return response.writeHead(403).end();
    return send(204, '', { 'Access-Control-Allow-Headers': 'Authorization, X-Game-Id' });
  }
  switch (route) {
    case 'GET /hello':
      return send(200, 'hello from the server');
    case 'POST /echo': {
      const parts = [];
      request.on('data', (part) => parts.push(part));
      request.on('end', () => send(200, `${request.headers['content-type']}\n${Buffer.concat(parts)}`));
      return;
    }
    case 'GET /missing':
      return send(404, 'no such thing');
    case 'GET /fail':
      return send(500, 'boom');
    case 'GET /redirect':
      return send(302, '', { Location: '/hello' });
    case 'GET /partial':
      response.writeHead(200, { ...cors, 'Content-Length': 1000 });
      return response.write('partial');
    case 'GET /slow':
      return;  // held until the server stops
    case 'GET /at-cap':
      return send(200, Buffer.alloc(kCap, 'a'), { 'Content-Length': kCap });
    case 'GET /big':
      return send(200, Buffer.alloc(kCap + 1, 'b'), { 'Content-Length': kCap + 1 });
    case 'GET /big-chunked': {
      response.writeHead(200, cors);
      const piece = Buffer.alloc(65536, 'c');
      for (let i = 0; i < 144; ++i) response.write(piece);
      return response.end();
    }
    case 'GET /picture.png':
      return send(200, kPicture, { 'Content-Type': 'image/png' });
    case 'GET /headers':
      return send(200, `${request.headers.authorization}|${request.headers['x-game-id']}`);
    default:
      return send(404, 'no such endpoint');
  }
}

// The page that starts the probe with its two addresses.
function probePage(server, nowhere) {
  const files = folderHandler(probeDir);
  const page = `<!doctype html><meta charset="utf-8"><link rel="icon" href="data:,"><title>probe</title>
<script>var Module = { arguments: [${JSON.stringify(server)}, ${JSON.stringify(nowhere)}] };</script>
<script src="http-probe.js"></script>`;
  return (request, response) => {
    if (new URL(request.url, 'http://localhost').pathname !== '/') return files(request, response);
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(page);
  };
}

// An address where nothing listens: a port that was free a moment ago, on the loopback.
async function closedPort() {
  const probe = await listen(() => {});
  await probe.close();
  return probe.origin;
}

// The console error the browser logs for a resource that failed to load.
function loadFailure(why, url) {
  const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  return new RegExp(`^console error: Failed to load resource: ${escape(why)}.* \\(${escape(url)}\\)$`);
}

// case → [status, error (a string, a RegExp or null), body]; every line is idle.
const expected = (server, nowhere) => ({
  get: [200, null, 'hello from the server'],
  post: [
    200,
    null,
    'application/x-www-form-urlencoded\nname=ni%C3%B1o%20%26%20co&score=3%2F4&note=a%2Bb%3Dc~d_e.f-g&empty=',
  ],
  'not-found': [404, 'HTTP 404 Not Found', 'no such thing'],
  'server-error': [500, 'HTTP 500 Internal Server Error', 'boom'],
  redirect: [200, null, 'hello from the server'],
  unreachable: [0, new RegExp(`^Request to ${nowhere}/nothing failed: .+`), ''],
  'bad-url': [0, /^Request to http:\/\/\[::1\/ failed: .+/, ''],
  'abort-midway': [0, 'gave up', ''],
  slow: [0, 'no answer in time', ''],
  'at-cap': [200, null, null],
  'too-large': [200, `the answer is larger than ${kCap} bytes`, ''],
  'too-large-chunked': [200, `the answer is larger than ${kCap} bytes`, ''],
  picture: [200, null, kPicture.toString('hex')],
  header: [200, null, 'Bearer a.b.c|fraction-shake'],
  'client-closed': [0, 'Request aborted: the HTTP client was closed', ''],
});

const expectedBytes = { 'at-cap': kCap, 'too-large': 0, 'too-large-chunked': 0, picture: kPicture.length };
const expectedLog = (server) => ({
  'too-large': [`HTTP request to ${server}/big failed: the answer is larger than ${kCap} bytes`],
  'too-large-chunked': [`HTTP request to ${server}/big-chunked failed: the answer is larger than ${kCap} bytes`],
});

let browser;
before(async () => {
  assert.ok(existsSync(path.join(probeDir, 'http-probe.js')), `${probeDir} lacks the probe: run tools/web-test.sh`);
  browser = await launchBrowser();
});
after(() => browser?.close());

test('every request case ends as it should, cross-origin', { timeout: 600_000 }, async () => {
  const server = await listen(endpoints);
  const nowhere = await closedPort();
  const site = await listen(probePage(server.origin, nowhere));
  try {
    // The browser itself reports the answers that are errors and the refused connection;
    // nothing else may show as one.
    const allowErrors = [
      loadFailure('the server responded with a status of 404', `${server.origin}/missing`),
      loadFailure('the server responded with a status of 500', `${server.origin}/fail`),
      loadFailure('net::ERR_CONNECTION_REFUSED', `${nowhere}/nothing`),
    ];
    await withPage(browser, null, async (session) => {
      await session.page.goto(`${site.origin}/`);
      await session.log('the probe to finish', /^PROBE DONE$/);
      const lines = session.logs.filter((line) => line.startsWith('PROBE {')).map((line) => JSON.parse(line.slice(6)));
      const cases = expected(server.origin, nowhere);
      assert.deepEqual(lines.map((line) => line.case), Object.keys(cases), 'the probe ran every case in order');
      for (const line of lines) {
        const [status, error, body] = cases[line.case];
        const where = `case ${line.case}: ${JSON.stringify(line)}`;
        assert.equal(line.status, status, where);
        if (error instanceof RegExp) assert.match(line.error ?? '', error, where);
        else assert.equal(line.error, error, where);
        assert.equal(line.body, body, where);
        if (line.case in expectedBytes) assert.equal(line.bytes, expectedBytes[line.case], where);
        assert.deepEqual(line.log, expectedLog(server.origin)[line.case] ?? [], where);
        assert.equal(line.idle, true, where);
      }
    }, { allowErrors });
  } finally {
    await site.close();
    await server.close();
  }
});
