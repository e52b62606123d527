// The browser kill test: Chromium plays the farm (a tap every 50 ms) and is killed outright
// (SIGKILL, the whole browser) at a random moment, then started again on the same profile. The
// save it finds must open whole and hold at least the eggs the game held a second before the
// kill. node tests/web/kill.cjs [KILLS] (default 200) prints one line per kill and a summary.
'use strict';
const fs = require('fs');
const path = require('path');
const b = require('./browser.cjs');

const LOST_LIMIT_MS = 1000;

async function openGame(browser, address) {
  const context = browser.contexts()[0];
  const page = context.pages()[0] || await context.newPage();
  await page.setViewportSize({ width: 405, height: 720 });
  await page.goto(address);
  await b.waitForFarm(page);
  return page;
}

async function round(profile, address, n, random) {
  const { browser, kill } = await b.launchKillable(profile);
  let outcome;
  try {
    const page = await openGame(browser, address);
    const found = await b.dump(page);
    outcome = { found: found.prefs.egg || 0, log: found.log };
    if (n === 0) for (let i = 0; i < 7; ++i) await b.run(page, 'call AutoEgg.tut');
    const [x, y, w, h] = (await b.dump(page)).objects.tapArea.rect;
    const tap = `tap ${x + w / 2} ${y + h / 2}`;
    // Taps at 20 a second; each sample is what the game holds at that moment (a frame's
    // commit of it follows at the end of that frame).
    const samples = [];
    const playMs = 400 + random() * 2600;
    const start = Date.now();
    while (Date.now() - start < playMs) {
      await b.run(page, tap);
      const egg = await page.evaluate(() => JSON.parse(window.eggfarm.run('dump')).prefs.egg || 0);
      samples.push({ at: Date.now(), egg });
      await page.waitForTimeout(50);
    }
    const killedAt = Date.now();
    await kill();
    outcome.samples = samples;
    outcome.killedAt = killedAt;
  } finally {
    await kill();
    browser.close().catch(() => {});
  }
  return outcome;
}

// The eggs held a second before the kill: the save found next must hold at least as many.
function heldBefore(samples, at, atStart) {
  let egg = atStart;
  for (const s of samples) if (s.at <= at) egg = s.egg;
  return egg;
}

async function main() {
  const kills = Number(process.argv[2] || 200);
  const site = await b.serve(b.BUILD, 0, { quiet: true });
  const profile = b.tempDir('kill');
  let seed = 20;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  let previous = null, failures = 0, lostMax = 0, rounds = 0;
  const began = Date.now();
  try {
    for (let n = 0; n <= kills; ++n) {
      const r = await round(profile, site.address, n, random);
      if (previous) {
        const floor = heldBefore(previous.samples, previous.killedAt - LOST_LIMIT_MS,
          previous.found);
        const last = previous.samples.length ? previous.samples[previous.samples.length - 1].egg : 0;
        // The play the kill took: from the first moment seen past what was found.
        const past = previous.samples.find((s) => s.egg > r.found);
        const lostMs = past ? previous.killedAt - past.at : 0;
        const corrupt = r.log.filter((l) => /corrupt|damaged|moved aside/i.test(l));
        const ok = r.found >= floor && r.found <= last && corrupt.length === 0;
        lostMax = Math.max(lostMax, lostMs);
        if (!ok) ++failures;
        console.log(`kill ${n}: held ${last}, found ${r.found} (a second before: ${floor})` +
          `${corrupt.length ? ', ' + corrupt.join('; ') : ''}${ok ? '' : '  FAILED'}`);
        ++rounds;
      }
      if (r.samples === undefined) throw new Error('the round did not play');
      previous = r;
    }
  } finally {
    site.server.close();
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
  const seconds = ((Date.now() - began) / 1000).toFixed(0);
  console.log(`browser kill test: ${rounds} kills, ${failures} lost more than a second or ` +
    `found a damaged save, at most ${lostMax} ms of play lost (${seconds} s)`);
  console.log(`${rounds - failures} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
}

if (require.main === module) main().catch((e) => { console.error(e); process.exit(1); });
