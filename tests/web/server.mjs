// The loopback server the browser scripts load the page from: the web build's files, and the
// game's remote database (/db/<path>.json answers the record at that path of the embedded
// database), so the page's remote read goes over the network through the browser's fetch.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { readFileSync } from 'node:fs';
import path from 'node:path';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

// Starts the server on a free port; `recordsServed` (if given) collects the record paths asked.
// Resolves to { server, url } with the page's address.
export async function serveBuild(root, buildDir, recordsServed = null) {
  const database = JSON.parse(readFileSync(path.join(root, 'assets/remote/Database.json'), 'utf8'));
  const server = createServer(async (req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'freezebrawl.html';
    const record = /^db\/([A-Za-z0-9_/-]+)\.json$/.exec(name);
    if (record) {
      const value = record[1].split('/').reduce((node, key) => node && node[key], database);
      if (recordsServed) recordsServed.push(record[1]);
      res.writeHead(value === undefined ? 404 : 200, { 'Content-Type': 'application/json' });
      res.end(value === undefined ? '' : JSON.stringify(value));
      return;
    }
    const file = path.join(buildDir, name);
    if (!file.startsWith(buildDir + path.sep)) { res.writeHead(403).end(); return; }
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
      res.end(body);
    } catch { res.writeHead(404).end(); }
  });
  await new Promise(r => server.listen(0, '127.0.0.1', r));
  return { server, url: `http://127.0.0.1:${server.address().port}/freezebrawl.html` };
}
