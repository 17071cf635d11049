// What the page tells the player and the console, apart from the game's own drawing: which
// console level each of the game's log lines goes to, whether the page holds the game (a phone
// held upright), and what it says when the browser cannot run the game. Loaded before shell.js;
// under node (web/test/notices.test.mjs) it is a CommonJS module.
(function (root, make) {
  'use strict';
  if (typeof module === 'object' && module.exports) module.exports = make();
  else root.MechCityNotices = make();
})(this, function () {
  'use strict';

  // The game's log marks each line's level (engine/core/Log.cpp): a developer's trace goes to
  // the console's debug level, hidden by default; faults stay warnings and errors.
  function consoleLevel(line) {
    var text = String(line);
    if (text.indexOf('debug: ') === 0) return 'debug';
    if (text.indexOf('warning: ') === 0) return 'warn';
    if (text.indexOf('error: ') === 0) return 'error';
    return 'log';
  }

  // The game is laid out for landscape: a touch screen held upright holds it (the same rule as
  // the "Turn your phone sideways" notice in page.css).
  var holdQuery = '(orientation: portrait) and (pointer: coarse)';

  // The game draws with WebGL 2; without it there is nothing to show.
  function hasWebGL2(doc) {
    try {
      var canvas = doc.createElement('canvas');
      return !!(canvas.getContext && canvas.getContext('webgl2'));
    } catch (e) {
      return false;
    }
  }

  var noWebGL2 = {
    title: 'This browser cannot show Mech City',
    text: 'The game needs 3D graphics (WebGL 2), which this browser has switched off or does ' +
      'not offer. Try the newest Chrome, Firefox or Safari, or turn on hardware acceleration ' +
      "in the browser's settings.",
  };

  return {
    consoleLevel: consoleLevel,
    holdQuery: holdQuery,
    hasWebGL2: hasWebGL2,
    noWebGL2: noWebGL2,
  };
});
