// Serves the web pages and the built program on 127.0.0.1 with the two headers that make a page
// cross-origin isolated, without which the browser gives it no shared memory and no threads:
//   node web/serve.mjs [port] [folder...]     (default: 8000, web/ then build/web/bin/)
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const defaultFolders = [here, resolve(here, '../build/web/bin')];

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.xm': 'application/octet-stream',
};

export const isolationHeaders = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
};

// The first of the folders that has the file answers; nothing outside them is served.
async function findFile(folders, urlPath) {
  let relative;
  try {
    relative = normalize(decodeURIComponent(urlPath));
  } catch {
    return null; // a malformed escape names no file
  }
  for (const folder of folders) {
    const path = join(folder, relative === '/' ? 'index.html' : relative);
    if (!path.startsWith(folder)) continue;
    try {
      return { path, bytes: await readFile(path) };
    } catch {
      // not in this folder
    }
  }
  return null;
}

// Resolves to the listening server; port 0 picks a free port (server.address().port).
export function startServer({ port = 8000, folders = defaultFolders } = {}) {
  const server = createServer(async (request, response) => {
    const found = await findFile(folders, new URL(request.url, 'http://localhost').pathname);
    if (!found) {
      response.writeHead(404, { 'Content-Type': 'text/plain', ...isolationHeaders });
      response.end('not found\n');
      return;
    }
    response.writeHead(200, {
      'Content-Type': types[extname(found.path)] ?? 'application/octet-stream',
      'Cache-Control': 'no-store',
      ...isolationHeaders,
    });
    response.end(found.bytes);
  });
  return new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [port = '8000', ...folders] = process.argv.slice(2);
  const server = await startServer({
    port: Number(port),
    folders: folders.length ? folders.map((folder) => resolve(folder)) : defaultFolders,
  });
  const address = `http://127.0.0.1:${server.address().port}/`;
  console.log(`serving the intro at ${address} and the player at ${address}player.html (Ctrl+C ends)`);
}
