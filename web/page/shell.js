// The page around Mech City's WebAssembly build: loads Recast's module and the game, shows
// the download's progress until the first frame, turns the phone's back key into the game's
// back key (Escape), offers full screen, holds the game while the phone is upright, says in
// plain words when the browser cannot run it, and records for the browser test what it saw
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
  };
  window.mechcity = seen;

  // Recast & Detour for the game's navigation, from npm's @recast-navigation (copied beside
  // the page by the build).
  var recastReady = Promise.all([
    import('./recast/core/index.mjs'),
    import('./recast/wasm/recast-navigation.wasm.js'),
  ]).then(function (modules) {
    var core = modules[0];
    return core.init(modules[1]['default']).then(function () {
      return core;
    });
  });

  function showStatus(text) {
    // emscripten reports "Downloading data... (done/total)" while the data file comes in.
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m) progress.style.width = Math.round((100 * Number(m[1])) / Number(m[2])) + '%';
    statusText.textContent = text ? text.replace(/\s*\(.*\)$/, '') : 'Starting…';
  }

  window.Module = {
    canvas: canvas,
    recastReady: recastReady,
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
  game.src = 'mechcity.js';
  game.async = true;
  document.body.appendChild(game);
})();
