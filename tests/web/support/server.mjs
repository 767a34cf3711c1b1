// Local HTTP servers for the browser tests and the benchmark, on 127.0.0.1 and a port the
// system picks, so that parallel runs never collide.
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';

// The browser refuses to compile a module streamed as anything but application/wasm.
const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
};

export function contentType(file) {
  return kTypes[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
}

// Serves `handler(request, response)`; resolves to { origin, port, close() }.
export async function listen(handler) {
  const server = http.createServer(handler);
  // A browser keeps connections open; close() must not wait for them.
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    port,
    close: () =>
      new Promise((resolve) => {
        for (const socket of sockets) socket.destroy();
        server.close(() => resolve());
      }),
  };
}

// A handler for the files of `root` (the folder's index.html for "/"); nothing outside it.
export function folderHandler(root) {
  const top = path.resolve(root);
  return async (request, response) => {
    const url = new URL(request.url, 'http://localhost');
    let relative;
    try {
      relative = decodeURIComponent(url.pathname);
    } catch {
      relative = '';
    }
    if (relative.endsWith('/')) relative += 'index.html';
    const file = path.resolve(top, '.' + relative);
    const inside = file.startsWith(top + path.sep);
    const info = inside ? await stat(file).catch(() => null) : null;
    if (!info || !info.isFile() || (request.method !== 'GET' && request.method !== 'HEAD')) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    // Each test and each benchmark run loads the site afresh.
    response.writeHead(200, {
      'Content-Type': contentType(file),
      'Content-Length': info.size,
      'Cache-Control': 'no-store',
    });
    if (request.method === 'HEAD') response.end();
    else createReadStream(file).pipe(response);
  };
}

export function serveFolder(root) {
  return listen(folderHandler(root));
}
