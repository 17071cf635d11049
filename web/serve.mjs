// Serves the built page (build/web/page) on this machine only, for `make web-run` and the
// browser test, as a game's web host would: compressed when the browser accepts it (gzip); files
// named by their content (web/hash-page.mjs) kept by the browser for a year without asking
// again; the rest (index.html) asked again each visit, and answered "not modified" when the
// browser has it already, so a reload downloads nothing.
//
//   node web/serve.mjs [FOLDER] [--port N]     prints the page's address, serves until stopped
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { createHash } from 'node:crypto';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

// name.0123456789abcdef.ext, or anything under recast-0123456789abcdef/.
const kNamedByContent = /(\.[0-9a-f]{16}\.[a-z]+$)|(^\/recast-[0-9a-f]{16}\/)/;

// Starts serving `folder` on 127.0.0.1 (port 0: any free one). Resolves to { server, url, sent }
// where sent counts the bytes of the bodies that went out, by path.
export function servePage(folder, port = 0) {
  const root = resolve(folder);
  const sent = new Map();
  const cache = new Map();
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
      const file = normalize(join(root, path === '/' ? 'index.html' : path));
      // Nothing outside the page's folder.
      if (file !== root && !file.startsWith(root + sep)) {
        res.writeHead(403).end();
        return;
      }
      const info = await stat(file).catch(() => null);
      if (!info || !info.isFile()) {
        res.writeHead(404).end();
        return;
      }
      let body = await readFile(file);
      const servedPath = path === '/' ? '/index.html' : path;
      const headers = {
        'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
        'Cache-Control': kNamedByContent.test(servedPath)
          ? 'public, max-age=31536000, immutable'
          : 'no-cache',
        ETag: `W/"${createHash('sha256').update(body).digest('hex').slice(0, 32)}"`,
        Vary: 'Accept-Encoding',
      };
      if (req.headers['if-none-match'] === headers.ETag) {
        res.writeHead(304, { ETag: headers.ETag, 'Cache-Control': headers['Cache-Control'] }).end();
        return;
      }
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        const key = file + ':' + info.mtimeMs;
        if (!cache.has(key)) cache.set(key, gzipSync(body, { level: 9 }));
        body = cache.get(key);
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
      sent.set(path, (sent.get(path) || 0) + body.length);
    } catch (e) {
      res.writeHead(500).end(String(e));
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      const url = `http://127.0.0.1:${server.address().port}/`;
      done({ server, url, sent });
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const portAt = args.indexOf('--port');
  const port = portAt >= 0 ? Number(args.splice(portAt, 2)[1]) : 8000;
  const folder = args[0] || join(fileURLToPath(new URL('..', import.meta.url)), 'build/web/page');
  const { url } = await servePage(folder, port);
  console.log(`Mech City is served at ${url} (Ctrl+C stops it)`);
}
