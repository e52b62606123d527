// Shared by the browser tests: the served build, headless Chromium (the system's, found on PATH
// or in EGGFARM_CHROMIUM) and the page's one test hook, window.eggfarm.run(LINE).
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');
const { serve } = require('../../tools/web/serve.cjs');

const ROOT = path.resolve(__dirname, '../..');
const BUILD = process.env.EGGFARM_WEB_DIR || path.join(ROOT, 'build-web');

// Chromium's own network chatter is refused here, and slows every start.
const FLAGS = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
  '--no-first-run', '--disable-sync', '--disable-quic', '--mute-audio',
  '--autoplay-policy=no-user-gesture-required'];

function chromiumPath() {
  if (process.env.EGGFARM_CHROMIUM) return process.env.EGGFARM_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (tools/deps.sh installs it); or set EGGFARM_CHROMIUM');
}

async function launch() {
  return chromium.launch({ executablePath: chromiumPath(), args: FLAGS });
}

// Waits until the game has left its loading scene and drawn the farm.
async function waitForFarm(page, timeout = 60000) {
  await page.waitForFunction(
    () => window.eggfarm && document.body.classList.contains('playing'), null, { timeout });
}

async function run(page, line) {
  return page.evaluate((l) => window.eggfarm.run(l), line);
}

async function dump(page) {
  return JSON.parse(await run(page, 'dump'));
}

// A real click (mouse or touch) on the middle of a scene object, as the player would.
async function clickObject(page, name, { touch = false } = {}) {
  // A panel slides in: wait until the object shows and stands still.
  let o, last = '';
  for (let tries = 0; tries < 50; ++tries, await page.waitForTimeout(50)) {
    o = (await dump(page)).objects[name];
    const now = JSON.stringify(o && o.rect);
    if (o && o.visible && o.rect && now === last) break;
    last = now;
  }
  if (!o || !o.visible || !o.rect) throw new Error(`no object ${name} on screen`);
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  const [x, y, w, h] = o.rect;
  const cx = (x + w / 2) / ratio, cy = (y + h / 2) / ratio;
  if (touch) await page.touchscreen.tap(cx, cy);
  else await page.mouse.click(cx, cy);
  // The click reaches the game on its next frame.
  await page.waitForTimeout(100);
}

// A browser process of our own (not Playwright's) so that a test can kill it outright, on a
// profile that outlives it; Playwright drives it over the DevTools protocol.
async function launchKillable(profile) {
  const child = spawn(chromiumPath(), [...FLAGS, '--headless=new', `--user-data-dir=${profile}`,
    '--remote-debugging-port=0', ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
    'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  const endpoint = await new Promise((ok, fail) => {
    let text = '';
    const timer = setTimeout(() => fail(new Error('chromium did not start: ' + text)), 30000);
    child.stderr.on('data', (chunk) => {
      text += chunk;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (m) { clearTimeout(timer); ok(m[1]); }
    });
  });
  const browser = await chromium.connectOverCDP(endpoint);
  // The whole browser at once, its helper processes too (it leads a process group of its own).
  const kill = async () => {
    try { process.kill(-child.pid, 'SIGKILL'); } catch (e) { /* already gone */ }
    if (child.exitCode === null && child.signalCode === null)
      await new Promise((ok) => child.once('exit', ok));
    await new Promise((ok) => setTimeout(ok, 100));
  };
  return { child, browser, kill };
}

function tempDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `eggfarm-${name}-`));
}

module.exports = { BUILD, serve, launch, launchKillable, waitForFarm, run, dump, clickObject,
  tempDir };
