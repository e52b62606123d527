// Serves the browser build on 127.0.0.1 with the headers its threads need (cross-origin
// isolation) and no caching, and prints the address: node tools/web/serve.cjs DIR [PORT]
// For the clock's tests, EGGFARM_DATE_HEADER replaces the Date header of every HEAD reply
// ("none" leaves it out).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};

function serve(root, port, { dateHeader, quiet } = {}) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file = path.join(root, decodeURIComponent(url.pathname));
    if (!file.startsWith(root + path.sep) && file !== root) {
      res.writeHead(403).end();
      return;
    }
    if (file === root || url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    fs.stat(file, (err, st) => {
      const headers = {
        'Cross-Origin-Opener-Policy': 'same-origin',
        'Cross-Origin-Embedder-Policy': 'require-corp',
        'Cross-Origin-Resource-Policy': 'same-origin',
        'Cache-Control': 'no-store',
      };
      if (req.method === 'HEAD' && dateHeader !== undefined) {
        res.sendDate = false;
        if (dateHeader !== 'none') headers.Date = dateHeader;
      }
      if (err || !st.isFile()) {
        res.writeHead(404, headers).end();
        return;
      }
      headers['Content-Type'] = TYPES[path.extname(file)] || 'application/octet-stream';
      headers['Content-Length'] = st.size;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') res.end();
      else fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((ok) => server.listen(port, '127.0.0.1', () => {
    const address = `http://127.0.0.1:${server.address().port}/`;
    if (!quiet) console.log(`Egg Farm: ${address}  (Ctrl+C stops it)`);
    ok({ server, address });
  }));
}

module.exports = { serve };

if (require.main === module) {
  const [dir = 'build-web', port = '8420'] = process.argv.slice(2);
  serve(dir, Number(port), { dateHeader: process.env.EGGFARM_DATE_HEADER });
}
