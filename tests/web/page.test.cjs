// The game in headless Chromium, as a player meets it: it loads, the farm takes taps and
// purchases, the save outlives a reload, a second tab is turned away and the clock is the page
// server's. Needs the build of tools/web.sh.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const b = require('./browser.cjs');

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true,
  isMobile: true };

let browser, site;
test.before(async () => {
  browser = await b.launch();
  site = await b.serve(b.BUILD, 0, { quiet: true });
});
test.after(async () => {
  await browser.close();
  site.server.close();
});

async function openFarm(context, address = site.address) {
  const page = await context.newPage();
  await page.goto(address);
  await b.waitForFarm(page);
  return page;
}

async function closeTutorial(page) {
  for (let i = 0; i < 7; ++i) await b.run(page, 'call AutoEgg.tut');
}

test('the page passes the loading scene into the farm, drawn at the device pixel ratio', async () => {
  const context = await browser.newContext(PHONE);
  const page = await openFarm(context);
  const d = await b.dump(page);
  assert.strictEqual(d.scene, 1);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height, c.clientWidth, c.clientHeight];
  });
  assert.deepStrictEqual(canvas, [390 * 3, 844 * 3, 390, 844]);
  // The bottom bar reaches the bottom of the screen in portrait, and again in landscape.
  const bar = d.objects.bottomBar.rect;
  assert.ok(Math.abs(bar[1] + bar[3] - 844 * 3) < 2, JSON.stringify(bar));
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForTimeout(300);
  const wide = (await b.dump(page)).objects.bottomBar.rect;
  assert.ok(Math.abs(wide[1] + wide[3] - 390 * 3) < 2, JSON.stringify(wide));
  assert.ok(Math.abs(wide[2] - 844 * 3) < 2, JSON.stringify(wide));
  await context.close();
});

test('a tap on the field earns eggs and a purchase is kept across a reload', async () => {
  const context = await browser.newContext(PHONE);
  const page = await openFarm(context);
  await closeTutorial(page);
  const before = (await b.dump(page)).prefs.egg || 0;
  for (let i = 0; i < 3; ++i) await b.clickObject(page, 'tapArea', { touch: true });
  const tapped = await b.dump(page);
  assert.ok(tapped.prefs.egg >= before + 3, `${before} -> ${tapped.prefs.egg}`);
  assert.strictEqual(tapped.objects.eggText.text, String(tapped.prefs.egg));

  // The farm reads its eggs from the save when it starts: the save keeps them through a reload.
  await b.run(page, 'set egg float 60');
  await page.waitForTimeout(600);  // the page keeps the save within a quarter of a second
  await page.reload();
  await b.waitForFarm(page);
  await b.clickObject(page, 'upgradeButton');
  await b.clickObject(page, 'chickenBuyButton');
  const bought = await b.dump(page);
  assert.strictEqual(bought.prefs.lvl, 1);
  assert.strictEqual(bought.prefs.egg, 10);

  await page.waitForTimeout(600);
  await page.reload();
  await b.waitForFarm(page);
  const again = await b.dump(page);
  assert.strictEqual(again.prefs.lvl, 1);
  assert.ok(again.prefs.egg >= 10, String(again.prefs.egg));
  await context.close();
});

test('a second tab on the same save is turned away until the first one closes', async () => {
  const context = await browser.newContext();
  const first = await openFarm(context);
  const second = await context.newPage();
  await second.goto(site.address);
  await second.waitForSelector('#notice:not([hidden])');
  assert.match(await second.textContent('#notice'), /already open in another tab/);
  await second.waitForTimeout(1500);
  assert.strictEqual(await second.evaluate(() => window.eggfarm === undefined), true);
  await first.close();
  await b.waitForFarm(second);
  assert.strictEqual(await second.isVisible('#notice'), false);
  await context.close();
});

// The quit time written at a pause is the network clock's reading.
async function quitTimeWith(dateHeader) {
  const served = await b.serve(b.BUILD, 0, { quiet: true, dateHeader });
  const context = await browser.newContext();
  const page = await openFarm(context, served.address);
  await b.run(page, 'settle');
  await b.run(page, 'pause');
  const d = await b.dump(page);
  await context.close();
  served.server.close();
  return d;
}

test('the clock is read from the page server\'s Date header, and a bad one is refused', async () => {
  const skewed = await quitTimeWith('Tue, 01 Jan 2030 00:00:00 GMT');
  assert.match(skewed.prefs.dateQuit, /^2030-01-01T00:00:0\d/);
  const year = String(new Date().getUTCFullYear());
  for (const [header, why] of [['none', 'no Date header'], ['Tomorrow', 'not a date']]) {
    const d = await quitTimeWith(header);
    assert.ok(d.prefs.dateQuit.startsWith(year), d.prefs.dateQuit);
    const logged = d.log.filter((l) => l.startsWith('time server:')).join(' ');
    assert.match(logged, new RegExp(why), header);
  }
});
