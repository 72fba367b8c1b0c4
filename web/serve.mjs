// Serves a web build as production should: each file in its precompressed form (the .br or .gz
// the build wrote beside it) when the browser accepts it, with Content-Encoding and Vary, and
// cache headers that make every visit ask whether its copy is still current (ETag, no-cache):
// the game's file names do not change between builds, so nothing may be kept without asking.
//
// Usage: node web/serve.mjs BUILD_DIR [PORT] [HOST]
// As a module, serveBuild() gives the browser test a server it can slow down, break or switch
// to another build while the page plays.
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

// The file of `root` a request names, or null outside it.
function fileOf(root, url) {
  let name = decodeURIComponent(new URL(url, 'http://x').pathname);
  if (name.endsWith('/')) name += 'index.html';
  const file = path.join(root, path.normalize(name));
  return file.startsWith(root + path.sep) ? file : null;
}

// Options, each read on every request so that a test may change them while it runs:
//   root: the build served; plain: send files as stored with only Last-Modified (as a simple
//   static server does); onRequest(name, request): may return {cut: true} to drop the
//   connection halfway through the body, {delayMs} to answer later, or {wait: a promise}
//   to answer once it settles.
export function serveBuild(options) {
  const served = [];  // what went out: {name, encoding, bytes}
  const server = createServer(async (request, response) => {
    const root = path.resolve(options.root);
    const file = fileOf(root, request.url);
    if (!file || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
      return;
    }
    const name = path.relative(root, file);
    const fault = (options.onRequest && options.onRequest(name, request)) || {};
    if (fault.delayMs) await new Promise((r) => setTimeout(r, fault.delayMs));
    if (fault.wait) await fault.wait;

    let body = file;
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' };
    if (options.plain) {
      headers['Last-Modified'] = statSync(file).mtime.toUTCString();
    } else {
      const accepted = String(request.headers['accept-encoding'] || '');
      for (const [encoding, suffix] of ENCODINGS) {
        if (accepted.includes(encoding) && existsSync(file + suffix)) {
          body = file + suffix;
          headers['Content-Encoding'] = encoding;
          break;
        }
      }
      const stat = statSync(file);
      headers.ETag = `"${stat.size.toString(36)}-${stat.mtimeMs.toString(36)}${headers['Content-Encoding'] ? '-' + headers['Content-Encoding'] : ''}"`;
      headers['Cache-Control'] = 'no-cache';
      headers.Vary = 'Accept-Encoding';
      if (request.headers['if-none-match'] === headers.ETag) {
        response.writeHead(304, headers);
        response.end();
        served.push({ name, encoding: headers['Content-Encoding'] || null, bytes: 0 });
        return;
      }
    }
    const size = statSync(body).size;
    headers['Content-Length'] = size;
    response.writeHead(200, headers);
    served.push({ name, encoding: headers['Content-Encoding'] || null, bytes: size });
    if (request.method === 'HEAD') return response.end();
    const stream = createReadStream(body, fault.cut ? { end: Math.floor(size / 2) - 1 } : {});
    if (fault.cut) {
      // Half a file, then the connection drops, as on a train going into a tunnel.
      stream.on('end', () => response.socket && response.socket.destroy());
      stream.pipe(response, { end: false });
    } else {
      stream.pipe(response);
    }
  });
  // Every byte the server has put on the wire, headers and all, over every connection it took.
  let closedBytes = 0;
  const open = new Set();
  server.on('connection', (socket) => {
    open.add(socket);
    socket.on('close', () => { open.delete(socket); closedBytes += socket.bytesWritten; });
  });
  return {
    served,
    bytesSent: () => [...open].reduce((sum, socket) => sum + socket.bytesWritten, closedBytes),
    listen: (port = 0, host = '127.0.0.1') => new Promise((resolve) => {
      server.listen(port, host, () => resolve(server.address().port));
    }),
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(() => resolve());
    }),
  };
}

// Run as a script (not imported, nor from `node -e`, which has no script path).
if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [root = 'build/web', port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  const server = serveBuild({ root });
  await server.listen(Number(port), host);
  console.log(`web: serving ${root} on http://${host}:${port}/ (Ctrl-C stops)`);
}
