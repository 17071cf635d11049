// The web build's JavaScript side of the engine, linked with --js-library: the functions the
// C++ code declares extern "C" (engine/nav/detail/web/RecastJs.h, the web opener, the frame
// loop's end) and calls like any other. Pointers are offsets into the game's own memory.
mergeInto(LibraryManager.library, {
  $mcNavF32: function (ptr, count) {
    return HEAPF32.subarray(ptr >> 2, (ptr >> 2) + count);
  },
  $mcNavPut: function (ptr, values) {
    HEAPF32.set(values, ptr >> 2);
  },

  mc_nav_attached__deps: [],
  mc_nav_attached: function () {
    return Module['MechCityNav'] && Module['MechCityNav'].attached() ? 1 : 0;
  },
  mc_nav_detour_version: function () {
    return Module['MechCityNav'].detourVersion();
  },

  mc_nav_build_begin__deps: ['$mcNavF32'],
  mc_nav_build_begin: function (verts, nverts, settings, nsettings) {
    return Module['MechCityNav'].buildBegin(mcNavF32(verts, nverts * 3), mcNavF32(settings, nsettings));
  },
  mc_nav_build_tile__deps: ['$mcNavF32'],
  mc_nav_build_tile: function (h, tx, tz, bounds, tris, ntris, solids, nsolids, maxPolys) {
    var nav = Module['MechCityNav'];
    var r = nav.buildTile(h, tx, tz, mcNavF32(bounds, 6), HEAP32.subarray(tris >> 2, (tris >> 2) + ntris * 3),
      mcNavF32(solids, nsolids * 10), maxPolys);
    nav.lastTile = r;
    if (r.error) return -1;
    return r.data ? r.data.length : 0;
  },
  mc_nav_build_take: function (h, dst) {
    var r = Module['MechCityNav'].lastTile;
    if (r && r.data) HEAPU8.set(r.data, dst);
  },
  mc_nav_build_error: function (h, dst, cap) {
    var r = Module['MechCityNav'].lastTile;
    return stringToUTF8(r && r.error ? r.error : '', dst, cap);
  },
  mc_nav_build_end: function (h) {
    Module['MechCityNav'].buildEnd(h);
  },

  mc_nav_mesh_create__deps: ['$mcNavF32'],
  mc_nav_mesh_create: function (origin, tileWidth, maxTiles, maxPolys) {
    return Module['MechCityNav'].meshCreate(Array.from(mcNavF32(origin, 3)), tileWidth, maxTiles, maxPolys);
  },
  mc_nav_mesh_add_tile: function (h, data, size) {
    return Module['MechCityNav'].meshAddTile(h, HEAPU8.subarray(data, data + size));
  },
  mc_nav_mesh_finish: function (h, maxAgents, maxRadius) {
    return Module['MechCityNav'].meshFinish(h, maxAgents, maxRadius) ? 1 : 0;
  },
  mc_nav_mesh_destroy: function (h) {
    Module['MechCityNav'].meshDestroy(h);
  },

  mc_nav_nearest__deps: ['$mcNavF32', '$mcNavPut'],
  mc_nav_nearest: function (h, p, ext, out) {
    var r = Module['MechCityNav'].nearest(h, Array.from(mcNavF32(p, 3)), Array.from(mcNavF32(ext, 3)));
    mcNavPut(out, r.slice(1));
    return r[0] >>> 0;
  },
  mc_nav_raycast__deps: ['$mcNavF32', '$mcNavPut'],
  mc_nav_raycast: function (h, startRef, start, end, out, lastRef) {
    var r = Module['MechCityNav'].raycast(h, startRef >>> 0, Array.from(mcNavF32(start, 3)),
      Array.from(mcNavF32(end, 3)));
    mcNavPut(out, [r[1], r[2], r[3], r[4]]);
    HEAPU32[lastRef >> 2] = r[6] >>> 0;
    return r[0] ? r[5] : -1;
  },
  mc_nav_poly_height__deps: ['$mcNavF32'],
  mc_nav_poly_height: function (h, ref, p) {
    return Module['MechCityNav'].polyHeight(h, ref >>> 0, Array.from(mcNavF32(p, 3)));
  },
  mc_nav_closest_on_poly__deps: ['$mcNavF32', '$mcNavPut'],
  mc_nav_closest_on_poly: function (h, ref, p, out) {
    mcNavPut(out, Module['MechCityNav'].closestOnPoly(h, ref >>> 0, Array.from(mcNavF32(p, 3))));
  },
  mc_nav_path__deps: ['$mcNavF32', '$mcNavPut'],
  mc_nav_path: function (h, start, end, startExt, endExt, out, maxCorners, count) {
    var nav = Module['MechCityNav'];
    var r = nav.path(h, Array.from(mcNavF32(start, 3)), Array.from(mcNavF32(end, 3)),
      Array.from(mcNavF32(startExt, 3)), Array.from(mcNavF32(endExt, 3)));
    var n = Math.min(r.corners.length / 3, maxCorners);
    mcNavPut(out, r.corners.slice(0, n * 3));
    HEAP32[count >> 2] = n;
    return r.status;
  },
  mc_nav_surface: function (h, counts) {
    var nav = Module['MechCityNav'];
    nav.lastSurface = nav.surface(h);
    HEAP32[counts >> 2] = nav.lastSurface.tris.length / 3;
    HEAP32[(counts >> 2) + 1] = nav.lastSurface.lines.length / 3;
  },
  mc_nav_surface_take__deps: ['$mcNavPut'],
  mc_nav_surface_take: function (h, tris, lines) {
    var nav = Module['MechCityNav'];
    if (!nav.lastSurface) return;
    mcNavPut(tris, nav.lastSurface.tris);
    mcNavPut(lines, nav.lastSurface.lines);
    nav.lastSurface = null;
  },

  mc_nav_agent_add__deps: ['$mcNavF32'],
  mc_nav_agent_add: function (h, pos, params) {
    return Module['MechCityNav'].agentAdd(h, Array.from(mcNavF32(pos, 3)), Array.from(mcNavF32(params, 9)));
  },
  mc_nav_agent_remove: function (h, index) {
    Module['MechCityNav'].agentRemove(h, index);
  },
  mc_nav_agent_update_params__deps: ['$mcNavF32'],
  mc_nav_agent_update_params: function (h, index, params) {
    Module['MechCityNav'].agentUpdateParams(h, index, Array.from(mcNavF32(params, 9)));
  },
  mc_nav_agent_request_move__deps: ['$mcNavF32'],
  mc_nav_agent_request_move: function (h, index, ref, pos) {
    return Module['MechCityNav'].agentRequestMove(h, index, ref >>> 0, Array.from(mcNavF32(pos, 3))) ? 1 : 0;
  },
  mc_nav_agent_reset_move: function (h, index) {
    Module['MechCityNav'].agentResetMove(h, index);
  },
  mc_nav_agent_slide_to__deps: ['$mcNavF32'],
  mc_nav_agent_slide_to: function (h, index, pos) {
    Module['MechCityNav'].agentSlideTo(h, index, Array.from(mcNavF32(pos, 3)));
  },
  mc_nav_crowd_update: function (h, dt) {
    Module['MechCityNav'].crowdUpdate(h, dt);
  },
  mc_nav_agent_read__deps: ['$mcNavPut'],
  mc_nav_agent_read: function (h, index, out) {
    mcNavPut(out, Module['MechCityNav'].agentRead(h, index));
  },

  // A page has a document to draw in; node has none.
  mc_web_has_document: function () {
    return typeof document !== 'undefined' ? 1 : 0;
  },

  // Web addresses open in a new tab, cut off from the game's page.
  mc_web_open_url: function (url) {
    if (typeof window === 'undefined' || !window.open) return 0;
    var opened = window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    // With noopener the browser returns null even when the tab opened.
    return opened === undefined ? 0 : 1;
  },

  // The first frame is on the canvas (the consent screen on a first start).
  mc_web_first_frame: function () {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },

  // The page holds the game while it shows something over it (a phone held upright): no game
  // time passes meanwhile, as while the page is hidden.
  mc_web_held: function () {
    return Module['held'] ? 1 : 0;
  },

  // The game has ended (the exit dialog's Yes): the page says so, there is nothing to close.
  mc_web_game_ended: function (code) {
    if (Module['onGameEnded']) Module['onGameEnded'](code);
  },
});
