// The web build in the page: before main() runs, the player's data folder is read back from
// the browser's persistent storage (IndexedDB) and Recast's module is ready. Afterwards every
// write of the settings file (the game writes it atomically: a temporary file renamed into
// place, at the end of each frame in which a value changed and at quit) is copied back to
// IndexedDB, so the settings survive a reload at the same moments the desktop's file does.
//
// The page (shell.js) gives Module.recastReady: a promise of @recast-navigation/core, ready.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // The game's default data folder is $HOME/.local/share/mechcity (HOME is /home/web_user).
  var store = '/home/web_user/.local/share';
  FS.mkdirTree(store);
  FS.mount(IDBFS, {}, store);

  var saving = false;
  var again = false;
  function persist() {
    if (saving) {
      again = true;
      return;
    }
    saving = true;
    FS.syncfs(false, function (error) {
      saving = false;
      if (error) err('settings: the browser did not keep them (' + error + ')');
      else if (Module['onSaved']) Module['onSaved']();
      if (again) {
        again = false;
        persist();
      }
    });
  }
  Module['persist'] = persist;

  var rename = FS.rename;
  FS.rename = function (from, to) {
    rename(from, to);
    if (/\/settings\.json$/.test(to)) persist();
  };

  addRunDependency('idbfs');
  FS.syncfs(true, function (error) {
    if (error) err('settings: the stored ones could not be read (' + error + '); starting fresh');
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
