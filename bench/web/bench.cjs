// The browser build's figures: what a player downloads (raw, gzip and brotli), the time from
// opening the page to the first farm frame in headless Chromium, and the CPU of an idle farm tab
// against an empty page that clears a WebGL canvas of the same size at the same rate.
// node bench/web/bench.cjs [RUNS] (default 5; after tools/web.sh and npm ci in tests/web)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const b = require('../../tests/web/browser.cjs');

const VIEW = { viewport: { width: 405, height: 720 }, deviceScaleFactor: 2 };
const IDLE_SECONDS = 10;

function sizes() {
  const rows = [];
  for (const f of ['eggfarm.wasm', 'eggfarm.data', 'eggfarm.js', 'eggfarm.worker.js', 'index.html']) {
    const bytes = fs.readFileSync(path.join(b.BUILD, f));
    rows.push({ f, raw: bytes.length, gz: zlib.gzipSync(bytes, { level: 9 }).length,
      br: zlib.brotliCompressSync(bytes).length });
  }
  return rows;
}

const median = (xs) => [...xs].sort((x, y) => x - y)[Math.floor(xs.length / 2)];
const range = (xs) => `${median(xs).toFixed(1)} (${Math.min(...xs).toFixed(1)}-${Math.max(...xs).toFixed(1)})`;

// CPU seconds of a process and all its descendants, from /proc.
function treeCpu(pid) {
  const tick = Number(execFileSync('getconf', ['CLK_TCK']).toString());
  const children = new Map();
  for (const p of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = fs.readFileSync(`/proc/${p}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      children.set(Number(p), { ppid: Number(f[1]), cpu: (Number(f[11]) + Number(f[12])) / tick });
    } catch (e) { /* gone */ }
  }
  let total = 0;
  const walk = (id) => {
    const me = children.get(id);
    if (me) total += me.cpu;
    for (const [c, v] of children) if (v.ppid === id) walk(c);
  };
  walk(pid);
  return total;
}

async function firstFrameAndIdle(address, isGame) {
  const profile = b.tempDir('bench');
  const { child, browser, kill } = await b.launchKillable(profile);
  try {
    const page = browser.contexts()[0].pages()[0];
    await page.setViewportSize(VIEW.viewport);
    const opened = Date.now();
    await page.goto(address);
    let first = 0;
    if (isGame) {
      await b.waitForFarm(page);
      first = await page.evaluate(() => window.eggfarmFirstFarm);
      for (let i = 0; i < 7; ++i) await b.run(page, 'call AutoEgg.tut');
    }
    await page.waitForTimeout(2000);
    const before = treeCpu(child.pid);
    await page.waitForTimeout(IDLE_SECONDS * 1000);
    const cpu = (treeCpu(child.pid) - before) / IDLE_SECONDS * 100;
    return { first, cpu, wall: Date.now() - opened };
  } finally {
    await kill();
    browser.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
}

const EMPTY = `<!doctype html><html><head><meta charset="utf-8"><style>html,body{margin:0;height:100%}
canvas{display:block;width:100vw;height:100vh}</style></head><body><canvas id="c"></canvas><script>
const c = document.getElementById('c'), gl = c.getContext('webgl');
let next = 0;
function frame(t) {
  requestAnimationFrame(frame);
  if (t + 2 < next) return;
  next = Math.max(next + 1000 / 61, t - 1000 / 61);
  const w = Math.floor(c.clientWidth * devicePixelRatio), h = Math.floor(c.clientHeight * devicePixelRatio);
  if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
  gl.clearColor(0.5, 0.8, 0.9, 1); gl.clear(gl.COLOR_BUFFER_BIT);
}
requestAnimationFrame(frame);
</script></body></html>`;

async function main() {
  const runs = Number(process.argv[2] || 5);
  const table = sizes();
  const total = (k) => table.reduce((s, r) => s + r[k], 0);
  const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
  console.log('file                raw        gzip      brotli');
  for (const r of table) console.log(`${r.f.padEnd(18)} ${kb(r.raw).padStart(8)} ${kb(r.gz).padStart(9)} ${kb(r.br).padStart(9)}`);
  console.log(`${'total'.padEnd(18)} ${kb(total('raw')).padStart(8)} ${kb(total('gz')).padStart(9)} ${kb(total('br')).padStart(9)}   goal <= 2048 KB compressed`);

  const site = await b.serve(b.BUILD, 0, { quiet: true });
  const emptyDir = b.tempDir('empty');
  fs.writeFileSync(path.join(emptyDir, 'index.html'), EMPTY);
  const empty = await b.serve(emptyDir, 0, { quiet: true });
  const firsts = [], game = [], bare = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const g = await firstFrameAndIdle(site.address, true);
      const e = await firstFrameAndIdle(empty.address, false);
      firsts.push(g.first);
      game.push(g.cpu);
      bare.push(e.cpu);
      console.log(`run ${i + 1}: first farm frame ${g.first.toFixed(0)} ms, idle CPU ${g.cpu.toFixed(1)}% vs ${e.cpu.toFixed(1)}%`);
    }
  } finally {
    site.server.close();
    empty.server.close();
    fs.rmSync(emptyDir, { recursive: true, force: true });
  }
  const ratios = game.map((g, i) => g / bare[i]);
  console.log(`first farm frame after opening the page: ${range(firsts)} ms`);
  console.log(`idle farm tab / empty canvas page, CPU: ${range(ratios)}x  (${range(game)}% vs ${range(bare)}%)`);
}

main().catch((e) => { console.error(e); process.exit(1); });
