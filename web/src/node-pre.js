// The web build under node (the headless harness, the scenarios, the tests): the process's
// environment reaches getenv (MECHCITY_CONTENT_DIR, XDG_*), and Recast's module is loaded
// from web/node_modules before main() runs. The folder is the one the build was configured
// with; MECHCITY_WEB_NODE_MODULES overrides it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
  var dir = process.env['MECHCITY_WEB_NODE_MODULES'] || MECHCITY_WEB_NODE_MODULES_DEFAULT;
  var url = require('url');
  var fs = require('fs');
  var recast = dir + '/@recast-navigation/';
  addRunDependency('recast-navigation');
  Promise.all([import(url.pathToFileURL(recast + 'core/dist/index.mjs').href),
               import(url.pathToFileURL(recast + 'wasm/dist/recast-navigation.wasm.js').href)])
    .then(function (modules) {
      var core = modules[0];
      var factory = modules[1]['default'];
      var wasmBinary = fs.readFileSync(recast + 'wasm/dist/recast-navigation.wasm.wasm');
      return core.init(function () { return factory({ wasmBinary: wasmBinary }); }).then(function () {
        Module['MechCityNav'].attach(core);
      });
    })
    .catch(function (e) {
      err('navigation: @recast-navigation could not be loaded from ' + dir + ': ' + e);
    })
    .then(function () {
      removeRunDependency('recast-navigation');
    });
});
