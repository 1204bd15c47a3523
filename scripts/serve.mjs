/** @file A small static server for the browser build's site folder: the right MIME types, gzip, and caching that lets the service worker update. */
// node scripts/serve.mjs [--host ADDR] [--port N] [--root DIR] [--isolate yes|no]
//   --isolate no  leaves out the headers that isolate the page from other origins, as a plain
//                 static host would (the page then starts the program without threads until
//                 its offline copy, which adds them, is in)
import {createServer} from 'node:http';
import {createReadStream, promises as fs} from 'node:fs';
import {createGzip} from 'node:zlib';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const options = {host: '127.0.0.1', port: 8080, root: path.join(here, '..', 'build-web', 'site'), isolate: 'yes'};
const args = process.argv.slice(2);
for (let i = 0; i < args.length; i++) {
  const name = args[i].replace(/^--/, '');
  if (!(name in options) || i + 1 >= args.length) {
    console.error(`serve.mjs: unknown or incomplete option ${args[i]} (use --host ADDR, --port N, --root DIR, --isolate yes|no)`);
    process.exit(2);
  }
  options[name] = args[++i];
}
const port = Number(options.port);
if (!Number.isInteger(port) || port < 1 || port > 65535) {
  console.error(`serve.mjs: --port must be a number from 1 to 65535 (got ${options.port})`);
  process.exit(2);
}
if (options.isolate !== 'yes' && options.isolate !== 'no') {
  console.error(`serve.mjs: --isolate is yes or no (got ${options.isolate})`);
  process.exit(2);
}
const root = path.resolve(options.root);
try {
  await fs.access(path.join(root, 'index.html'));
} catch {
  console.error(`serve.mjs: no site in ${root} (build it first: bash scripts/web.sh --no-serve)`);
  process.exit(1);
}

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};
const compressible = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.webmanifest', '.json', '.css', '.txt']);

const server = createServer(async (req, res) => {
  let file;
  try {
    const url = new URL(req.url, 'http://localhost');
    file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
  } catch {
    res.writeHead(400).end('Bad request\n');
    return;
  }
  // Nothing outside the site folder is served, whatever the path says.
  if (file !== root && !file.startsWith(root + path.sep)) {
    res.writeHead(403).end('Forbidden\n');
    return;
  }
  try {
    let stat = await fs.stat(file);
    if (stat.isDirectory()) {
      file = path.join(file, 'index.html');
      stat = await fs.stat(file);
    }
    const ext = path.extname(file);
    const headers = {
      'Content-Type': types[ext] || 'application/octet-stream',
      // Always asked again (cheaply, by date): the service worker's copy is what makes the
      // game start offline, and a stale HTTP copy of sw.js would hold back a new build.
      'Cache-Control': 'no-cache',
      'Last-Modified': stat.mtime.toUTCString(),
    };
    if (options.isolate === 'yes') {
      // A page isolated from other origins may share memory with its workers: the game's
      // program with threads runs only there.
      headers['Cross-Origin-Opener-Policy'] = 'same-origin';
      headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
    }
    if (req.headers['if-modified-since'] && new Date(req.headers['if-modified-since']) >= new Date(stat.mtime.toUTCString())) {
      res.writeHead(304, headers).end();
      return;
    }
    const gzip = compressible.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    if (gzip) {
      headers['Content-Encoding'] = 'gzip';
      headers['Vary'] = 'Accept-Encoding';
    } else {
      headers['Content-Length'] = stat.size;
    }
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    const stream = createReadStream(file);
    (gzip ? stream.pipe(createGzip({level: 6})) : stream).pipe(res);
  } catch {
    res.writeHead(404, {'Content-Type': 'text/plain'}).end('Not found\n');
  }
});
server.on('error', (e) => {
  console.error(`serve.mjs: cannot serve on ${options.host}:${port}: ${e.message}`);
  process.exit(1);
});
server.listen(port, options.host, () => {
  console.log(`Quillon is served from ${root} on http://${options.host}:${port}/ (Ctrl+C stops)`);
});
