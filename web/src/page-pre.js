// The web build in the page: before main() runs, the player's data folder and the game's cache
// (the navigation meshes and synthesised sounds the desktop keeps in ~/.cache) are read back
// from the browser's persistent storage (IndexedDB), and Recast's module is ready. Afterwards
// every write of the settings file (the game writes it atomically: a temporary file renamed into
// place, at the end of each frame in which a value changed and at quit) and of a cache entry
// (written the same way) is copied back to IndexedDB, so the settings survive a reload at the
// same moments the desktop's file does, and a second visit builds no navigation mesh and
// synthesises no sound the first one made.
//
// The page (shell.js) gives Module.recastReady: a promise of @recast-navigation/core, ready.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // The game's default data folder is $HOME/.local/share/mechcity, its cache $HOME/.cache/mechcity
  // (HOME is /home/web_user).
  var store = '/home/web_user/.local/share';
  var cache = '/home/web_user/.cache';
  [store, cache].forEach(function (folder) {
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
  });

  var saving = false;
  var again = false;
  var settingsChanged = false; // since the copy in progress (or the last one) began
  function persist(settings) {
    settingsChanged = settingsChanged || settings === true;
    if (saving) {
      again = true;
      return;
    }
    saving = true;
    var withSettings = settingsChanged;
    settingsChanged = false;
    FS.syncfs(false, function (error) {
      saving = false;
      if (error) err('storage: the browser did not keep what changed (' + error + ')');
      else if (withSettings && Module['onSaved']) Module['onSaved']();
      if (again) {
        again = false;
        persist();
      }
    });
  }
  Module['persist'] = function () {
    persist(true);
  };

  var rename = FS.rename;
  FS.rename = function (from, to) {
    rename(from, to);
    if (/\/settings\.json$/.test(to)) persist(true);
    else if (to.indexOf(cache + '/') === 0) persist(false);
  };

  addRunDependency('idbfs');
  FS.syncfs(true, function (error) {
    if (error) err('storage: what was kept could not be read (' + error + '); starting fresh');
    removeRunDependency('idbfs');
  });

  addRunDependency('recast-navigation');
  Promise.resolve(Module['recastReady'])
    .then(function (core) {
      if (core) Module['MechCityNav'].attach(core);
      else err('navigation: the page did not load @recast-navigation');
    }, function (e) {
      err('navigation: @recast-navigation could not be loaded: ' + e);
    })
    .then(function () {
      removeRunDependency('recast-navigation');
    });
});
