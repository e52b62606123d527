// Runs a headless script through the WebAssembly build in Node, as `eggfarm --headless` runs it,
// and returns what it printed: node tests/web/headless.cjs BUILD_DIR SCRIPT [ARGS...]
'use strict';
const fs = require('fs');
const path = require('path');

async function runScript(buildDir, scriptText, args = []) {
  const factory = require(path.resolve(buildDir, 'eggfarm.js'));
  const out = [], err = [];
  let exitCode = 0;
  await new Promise((done) => {
    factory({
      arguments: ['--headless', '--data-dir', '/data', '--script', '/script.txt', ...args],
      locateFile: (name) => path.resolve(buildDir, name),
      // Node's fetch cannot read files: the module is handed over whole.
      wasmBinary: fs.readFileSync(path.resolve(buildDir, 'eggfarm.wasm')),
      print: (line) => out.push(line),
      printErr: (line) => err.push(line),
      preRun: [(m) => {
        m.FS.mkdir('/data');
        m.FS.writeFile('/script.txt', scriptText);
      }],
      onExit: (code) => { exitCode = code; done(); },
      quit: (code) => { exitCode = code; done(); },
      noExitRuntime: false,
    }).catch((e) => { err.push(String(e)); exitCode = -1; done(); });
  });
  return { out, err, exitCode };
}

module.exports = { runScript };

if (require.main === module) {
  const [buildDir, script, ...args] = process.argv.slice(2);
  runScript(buildDir, fs.readFileSync(script, 'utf8'), args).then((r) => {
    for (const l of r.out) console.log(l);
    for (const l of r.err) console.error(l);
    process.exit(r.exitCode);
  });
}
