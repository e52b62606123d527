// The page's side of the game (built into eggfarm.js ahead of the game's own code): one tab per
// save, the save kept in the browser's storage, the tab's visibility and network, links, the
// clipboard, fullscreen and the test hook window.eggfarm.run(LINE).
(function () {
  // Workers (the game's threads) load this file too, and Node runs it for headless scripts.
  if (typeof window === 'undefined' || typeof document === 'undefined') return;

  var DB = 'eggfarm', STORE = 'save', KEY = 'files', LOCK = 'eggfarm-save', SAVE_DIR = '/save';
  var db = null, staged = {}, storing = false, pasted = '';
  var FOREVER = function () { return new Promise(function () {}); };

  function $(id) { return document.getElementById(id); }
  function say(text) {
    var box = $('notice');
    if (!box) return;
    box.textContent = text;
    box.hidden = !text;
  }

  // One game per save: a second tab waits, says why, and starts once the first one is gone.
  function claim() {
    if (!navigator.locks) return Promise.resolve();
    return new Promise(function (granted) {
      navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
        if (lock) { granted(); return FOREVER(); }
        say('Egg Farm is already open in another tab of this browser. Play there, or close ' +
            'it and the game starts here.\nEgg Farm bu tarayicinin baska bir sekmesinde acik.');
        document.title = 'Egg Farm (open in another tab)';
        navigator.locks.request(LOCK, function () {
          say('');
          document.title = 'Egg Farm';
          granted();
          return FOREVER();
        });
        return undefined;
      });
    });
  }

  function openDb() {
    return new Promise(function (ok, fail) {
      var r = indexedDB.open(DB, 1);
      r.onupgradeneeded = function () { r.result.createObjectStore(STORE); };
      r.onsuccess = function () { ok(r.result); };
      r.onerror = function () { fail(r.error); };
    });
  }

  function readKept() {
    return new Promise(function (ok, fail) {
      var r = db.transaction(STORE, 'readonly').objectStore(STORE).get(KEY);
      r.onsuccess = function () { ok(r.result); };
      r.onerror = function () { fail(r.error); };
    });
  }

  // The save folder as it was last kept: every file of one set, written in one transaction.
  Module.preRun = [].concat(Module.preRun || [], function () {
    addRunDependency('eggfarm-save');
    claim().then(function () {
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
      return openDb();
    }).then(function (opened) {
      db = opened;
      return readKept();
    }).then(function (kept) {
      FS.mkdir(SAVE_DIR);
      var files = kept && kept.files ? kept.files : {};
      Object.keys(files).forEach(function (name) {
        FS.writeFile(SAVE_DIR + '/' + name, files[name]);
      });
      removeRunDependency('eggfarm-save');
    }).catch(function (e) {
      say('This browser does not let the game keep a save (' + e + '). Private windows and ' +
          'blocked site data do that.');
    });
  });

  function showBox(title, text, onOk) {
    var box = $('textbox');
    $('textbox-title').textContent = title;
    var area = $('textbox-text');
    area.value = text;
    box.hidden = false;
    area.focus();
    area.select();
    $('textbox-ok').onclick = function () {
      box.hidden = true;
      if (onOk) onOk(area.value);
    };
    $('textbox-cancel').onclick = function () { box.hidden = true; };
  }

  Module.eggfarmPage = {
    busy: function () { return storing; },
    stage: function (name, bytes) { staged[name] = bytes; },
    store: function () {
      var files = staged;
      staged = {};
      if (!db) return;
      storing = true;
      var tx = db.transaction(STORE, 'readwrite');
      tx.objectStore(STORE).put({ files: files, at: Date.now() }, KEY);
      tx.oncomplete = function () { storing = false; };
      tx.onerror = tx.onabort = function () {
        storing = false;
        console.warn('eggfarm: the browser did not keep the save', tx.error);
      };
    },
    openLink: function (url) { window.open(url, '_blank', 'noopener,noreferrer'); },
    copy: function (text) {
      var byHand = function () {
        showBox('Copy this save (Ctrl+C), then keep it somewhere safe', text, null);
      };
      if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(text).catch(byHand);
      else
        byHand();
    },
    // The import reads what was pasted into the page; with nothing pasted it asks for it (from
    // the clipboard where the browser allows, else typed into a box) and presses import again.
    takePasted: function () {
      var text = pasted;
      pasted = '';
      if (text) return text;
      var again = function (value) {
        if (!value) return;
        pasted = value;
        window.eggfarm.run('click importButton');
      };
      showBox('Paste a save here (Ctrl+V), then press OK', '', again);
      if (navigator.clipboard && navigator.clipboard.readText)
        navigator.clipboard.readText().then(function (t) {
          if (t && !$('textbox').hidden) $('textbox-text').value = t;
        }).catch(function () {});
      return '';
    },
    toggleFullscreen: function () {
      if (document.fullscreenElement) document.exitFullscreen();
      else if (document.documentElement.requestFullscreen)
        document.documentElement.requestFullscreen().catch(function () {});
    },
    shown: function () {
      window.eggfarmFirstFarm = performance.now();  // the benchmark's first farm frame
      document.body.classList.add('playing');
    },
    started: function () {
      window.eggfarm = {
        run: function (line) {
          var r = JSON.parse(Module.ccall('eggfarm_run', 'string', ['string'], [line]));
          if (r.error) throw new Error(r.error);
          return r.output;
        },
      };
      var hidden = function (on) { Module._eggfarm_hidden(on ? 1 : 0); };
      document.addEventListener('visibilitychange', function () { hidden(document.hidden); });
      window.addEventListener('pagehide', function () { hidden(true); });
      window.addEventListener('pageshow', function (e) { if (e.persisted) hidden(false); });
      window.addEventListener('online', function () { Module._eggfarm_online(1); });
      window.addEventListener('offline', function () { Module._eggfarm_online(0); });
      document.addEventListener('paste', function (e) {
        if (!$('textbox').hidden) return;
        pasted = (e.clipboardData || window.clipboardData).getData('text') || '';
      });
      $('fullscreen').onclick = Module.eggfarmPage.toggleFullscreen;
      if (document.hidden) hidden(true);
    },
    failed: function () {
      say('The game could not start; the browser console says why.');
    },
  };
})();
