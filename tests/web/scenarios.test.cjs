// The headless scripts of tests/scenarios/ give the same dumps in Node against the WebAssembly
// build as the desktop binary gives (EGGFARM_BINARY, default build/eggfarm). Only the reason a
// failed time query gives is the platform's own.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const os = require('os');

const ROOT = path.resolve(__dirname, '../..');
const BUILD = process.env.EGGFARM_WEB_DIR || path.join(ROOT, 'build-web');
const NATIVE = process.env.EGGFARM_BINARY || path.join(ROOT, 'build/eggfarm');
const SCENARIOS = path.join(ROOT, 'tests/scenarios');
const ARGS = ['--utc', '2026-12-23T10:00:00Z'];

function dumps(lines) {
  return lines.filter((l) => l.startsWith('{')).map((l) => {
    const d = JSON.parse(l);
    d.log = d.log.map((line) => line.replace(/^time server: .*/, 'time server: (reason)'));
    return d;
  });
}

function native(script) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'eggfarm-native-'));
  try {
    const out = execFileSync(NATIVE, ['--headless', '--data-dir', data, '--script', script, ...ARGS],
      { stdio: ['ignore', 'pipe', 'ignore'], maxBuffer: 1 << 28 });
    return dumps(out.toString().split('\n'));
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

// A process of its own for each run: the module's threads end with it.
function wasm(script) {
  const out = execFileSync(process.execPath, [path.join(__dirname, 'headless.cjs'), BUILD, script,
    ...ARGS], { stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 1 << 28 });
  return dumps(out.toString().split('\n'));
}

// Not compared: in these the cloud thread's work lands in the middle of the play (a save or a
// sign-in during a long wait) at a moment of wall time, so the desktop's own dumps of them differ
// from run to run.
const RACY = new Set(['valgrind_playthrough.txt', 'moon_whole_run.txt', 'moon_screenshots.txt']);

// Before each dump the cloud thread's sign-in or save is let finish and a frame shows it: else
// the dump holds it or not by how soon that thread ran (late on a busy machine), on either side.
function settled(name) {
  const text = fs.readFileSync(path.join(SCENARIOS, name), 'utf8');
  const script = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'eggfarm-script-')), name);
  fs.writeFileSync(script, text.replace(/^dump$/gm, 'settle\nframes 1\ndump'));
  return script;
}

for (const name of fs.readdirSync(SCENARIOS).filter((f) => f.endsWith('.txt') && !RACY.has(f)).sort()) {
  test(`${name} dumps the same in WebAssembly`, () => {
    const script = settled(name);
    // Both runs must end well (a failing one throws); a script of screenshots dumps nothing.
    const got = wasm(script);
    const expected = native(script);
    fs.rmSync(path.dirname(script), { recursive: true, force: true });
    assert.strictEqual(got.length, expected.length);
    got.forEach((d, i) => assert.deepStrictEqual(d, expected[i], `dump ${i + 1}`));
  });
}
