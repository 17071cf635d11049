// The page around Mech City's WebAssembly build: loads Recast's module and the game, shows
// the download's progress (the WebAssembly and the data together) until the first frame, turns
// the phone's back key into the game's back key (Escape), offers full screen, holds the game
// while the phone is upright, says in plain words when the browser cannot run it, and records
// for the browser test what it saw
// (window.mechcity).
(function () {
  'use strict';

  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var statusText = document.getElementById('status');
  var notices = window.MechCityNotices;

  var seen = {
    log: [],           // the game's log lines, in order
    firstFrameMs: null, // page open to the first frame on the canvas (the consent screen)
    saves: 0,           // settings copied to the browser's storage
    ended: null,        // the game's exit code once it has ended
    barBytes: null,     // at the first frame: { counted, total } bytes of the loading bar
  };
  window.mechcity = seen;

  // Where this build's files are: named by their content (web/hash-page.mjs writes the names
  // and sizes into index.html); plain names when the page is opened as built.
  var served = window.mechcityFiles || { files: {}, sizes: {} };
  function fileName(name) {
    return served.files[name] || name;
  }

  // Recast & Detour for the game's navigation, from npm's @recast-navigation (copied beside
  // the page by the build).
  var recastDir = './' + (served.files.recast || 'recast') + '/';
  var recastReady = Promise.all([
    import(recastDir + 'core/index.mjs'),
    import(recastDir + 'wasm/recast-navigation.wasm.js'),
  ]).then(function (modules) {
    var core = modules[0];
    return core.init(modules[1]['default']).then(function () {
      return core;
    });
  });

  // The bar counts the bytes of the WebAssembly and of the data file, the two big downloads,
  // which come in at the same time.
  var loaded = { wasm: 0, data: 0 };
  var total = { wasm: served.sizes['mechcity.wasm'] || 0, data: served.sizes['mechcity.data'] || 0 };
  function showProgress() {
    var all = total.wasm + total.data;
    if (all > 0)
      progress.style.width = Math.min(100, Math.round((100 * (loaded.wasm + loaded.data)) / all)) + '%';
  }

  function showStatus(text) {
    // emscripten reports "Downloading data... (done/total)" while the data file comes in.
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m) {
      loaded.data = Number(m[1]);
      total.data = Number(m[2]);
      showProgress();
    }
    statusText.textContent = text ? text.replace(/\s*\(.*\)$/, '') : 'Starting…';
  }

  // The game's WebAssembly, counted as it arrives and compiled while it streams in.
  function instantiateWasm(imports, receive) {
    fetch(fileName('mechcity.wasm'), { credentials: 'same-origin' })
      .then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        var branches = response.body.tee();
        var reader = branches[0].getReader();
        (function count() {
          reader.read().then(function (part) {
            if (part.done) return;
            loaded.wasm += part.value.length;
            showProgress();
            count();
          });
        })();
        var streamed = new Response(branches[1], { headers: { 'Content-Type': 'application/wasm' } });
        return WebAssembly.instantiateStreaming(streamed, imports);
      })
      .then(function (result) {
        loaded.wasm = total.wasm;
        showProgress();
        receive(result.instance, result.module);
      })
      .catch(function (e) {
        statusText.textContent = 'The game could not be loaded: ' + e;
        seen.log.push('wasm: ' + e);
      });
    return {};
  }

  window.Module = {
    canvas: canvas,
    recastReady: recastReady,
    locateFile: function (path, prefix) {
      return (prefix || '') + fileName(path);
    },
    instantiateWasm: instantiateWasm,
    print: function (line) {
      seen.log.push(line);
      console.log(line);
    },
    printErr: function (line) {
      seen.log.push(line);
      console[notices.consoleLevel(line)](line);
    },
    setStatus: showStatus,
    onFirstFrame: function () {
      seen.firstFrameMs = performance.now();
      seen.barBytes = { counted: loaded.wasm + loaded.data, total: total.wasm + total.data };
      loading.classList.add('done');
      canvas.focus();
    },
    onSaved: function () {
      seen.saves += 1;
    },
    onGameEnded: function (code) {
      seen.ended = code;
      document.getElementById('ended').hidden = false;
    },
    onAbort: function (what) {
      loading.classList.remove('done');
      statusText.textContent = 'The game stopped: ' + what;
    },
  };

  // The phone's back key (or gesture) goes back in the page's history: it stands for the game's
  // back key instead, which pauses a level and asks before leaving the menu.
  function pressEscape() {
    ['keydown', 'keyup'].forEach(function (type) {
      window.dispatchEvent(new KeyboardEvent(type, {
        key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true,
      }));
    });
  }
  history.pushState({ mechcity: true }, '');
  window.addEventListener('popstate', function () {
    pressEscape();
    history.pushState({ mechcity: true }, '');
  });

  var fullscreen = document.getElementById('fullscreen');
  var root = document.documentElement;
  if (!root.requestFullscreen) fullscreen.classList.add('unavailable');
  fullscreen.addEventListener('click', function () {
    root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock)
        return screen.orientation.lock('landscape').catch(function () {});
    }).catch(function () {});
    canvas.focus();
  });

  document.getElementById('again').addEventListener('click', function () {
    location.reload();
  });

  // Upright on a touch screen the page shows "Turn your phone sideways" over the game, and the
  // game holds (mc_web_held): its time stands still until the phone turns back.
  if (window.matchMedia) {
    var upright = window.matchMedia(notices.holdQuery);
    var hold = function () {
      window.Module.held = upright.matches;
    };
    hold();
    if (upright.addEventListener) upright.addEventListener('change', hold);
    else if (upright.addListener) upright.addListener(hold);
  }

  // Without WebGL 2 the game could draw nothing: the page says why instead of a blank screen.
  if (!notices.hasWebGL2(document)) {
    loading.classList.add('failed');
    loading.querySelector('.title').textContent = notices.noWebGL2.title;
    statusText.textContent = notices.noWebGL2.text;
    seen.noWebGL2 = true;
    return;
  }

  var game = document.createElement('script');
  game.src = fileName('mechcity.js');
  game.async = true;
  document.body.appendChild(game);
})();
