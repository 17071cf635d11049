// Navigation for the web build: Recast & Detour as npm's @recast-navigation/core runs them (its
// own WebAssembly module), driven by engine/nav through the functions of library-mechcity.js.
// The game's module and Recast's have separate memories: numbers cross as plain values and
// arrays are copied. Objects living on Recast's side (a build, a mesh with its query and crowd)
// are kept here under integer handles.
//
// attach(core) must run before the game's main(): node-pre.js and the page do it.
Module['MechCityNav'] = (function () {
  let core = null;
  const kept = new Map();
  let nextHandle = 1;

  function keep(object) {
    const handle = nextHandle++;
    kept.set(handle, object);
    return handle;
  }
  function get(handle) {
    const object = kept.get(handle);
    if (!object) throw new Error('navigation: no object ' + handle);
    return object;
  }
  function v3(a, i) {
    return { x: a[i], y: a[i + 1], z: a[i + 2] };
  }
  function floats(list) {
    const array = new core.FloatArray();
    array.copy(list);
    return array;
  }
  function ints(list) {
    const array = new core.IntArray();
    array.copy(list);
    return array;
  }

  // ---- building: one tile at a time, the same steps as the desktop's builder ----

  // settings: [cs, ch, walkableSlopeAngle, walkableHeight, walkableClimb, walkableRadius,
  //            maxEdgeLen, maxSimplificationError, minRegionArea, mergeRegionArea,
  //            maxVertsPerPoly, tileSize, borderSize, detailSampleDist, detailSampleMaxError,
  //            agentHeight, agentRadius, agentClimb]
  function buildBegin(vertices, settings) {
    return keep({ verts: floats(vertices), nverts: vertices.length / 3, s: Array.from(settings) });
  }

  // bounds: [minx, miny, minz, maxx, maxy, maxz] of the tile with its border.
  // solids: 10 floats each: 4 corners (x, z), bottom, top.
  // Returns { data: Uint8Array | null, error: string | null, polygons }.
  function buildTile(handle, tx, tz, bounds, tris, solids, maxPolys) {
    const b = get(handle);
    const s = b.s;
    // (No destructuring: emscripten's JavaScript optimiser drops it.)
    const cs = s[0], ch = s[1], slope = s[2], wHeight = s[3], wClimb = s[4], wRadius = s[5];
    const maxEdgeLen = s[6], maxError = s[7], minRegion = s[8], mergeRegion = s[9];
    const nvp = s[10], tileSize = s[11], border = s[12], sampleDist = s[13];
    const sampleMaxError = s[14], agentHeight = s[15], agentRadius = s[16], agentClimb = s[17];
    const width = tileSize + border * 2;
    const ctx = new core.RecastBuildContext();
    const freeList = [];
    let result = { data: null, error: null, polygons: 0 };
    const fail = (step) => {
      const last = ctx.logs.filter((l) => l.category === core.Recast.RC_LOG_ERROR).pop();
      result = { data: null, error: step + (last ? ': ' + last.msg : ''), polygons: 0 };
      return result;
    };
    try {
      const bmin = [bounds[0], bounds[1], bounds[2]];
      const bmax = [bounds[3], bounds[4], bounds[5]];
      const solid = core.allocHeightfield();
      freeList.push(() => core.freeHeightfield(solid));
      if (!core.createHeightfield(ctx, solid, width, width, bmin, bmax, cs, ch))
        return fail('out of memory for the voxel grid');

      const ntris = tris.length / 3;
      const triArray = ints(tris);
      freeList.push(() => triArray.destroy());
      const areas = new core.UnsignedCharArray();
      areas.resize(ntris);
      areas.getHeapView().fill(0);
      freeList.push(() => areas.destroy());
      core.markWalkableTriangles(ctx, slope, b.verts, b.nverts, triArray, ntris, areas);
      if (!core.rasterizeTriangles(ctx, b.verts, b.nverts, triArray, areas, ntris, solid, wClimb))
        return fail('could not voxelise the scenery');
      core.filterLowHangingWalkableObstacles(ctx, wClimb, solid);
      core.filterLedgeSpans(ctx, wHeight, wClimb, solid);
      core.filterWalkableLowHeightSpans(ctx, wHeight, solid);

      const chf = core.allocCompactHeightfield();
      freeList.push(() => core.freeCompactHeightfield(chf));
      if (!core.buildCompactHeightfield(ctx, wHeight, wClimb, solid, chf))
        return fail('could not compact the voxel grid');

      // Inside a solid box is no floor, from its bottom to just below its top (which stays).
      for (let i = 0; i < solids.length; i += 10) {
        const poly = [];
        for (let k = 0; k < 4; ++k) poly.push(solids[i + k * 2], solids[i + 8], solids[i + k * 2 + 1]);
        const low = solids[i + 8] - ch;
        const high = solids[i + 9] - 2 * ch;
        if (high > low) {
          const p = floats(poly);
          core.markConvexPolyArea(ctx, p, 4, low, high, core.Recast.RC_NULL_AREA, chf);
          p.destroy();
        }
      }

      if (!core.erodeWalkableArea(ctx, wRadius, chf)) return fail('could not keep the floor clear of walls');
      if (!core.buildDistanceField(ctx, chf)) return fail('could not measure the floor');
      if (!core.buildRegions(ctx, chf, border, minRegion, mergeRegion))
        return fail('could not split the floor into regions');
      const contours = core.allocContourSet();
      freeList.push(() => core.freeContourSet(contours));
      if (!core.buildContours(ctx, chf, maxError, maxEdgeLen, contours,
        core.Recast.RC_CONTOUR_TESS_WALL_EDGES))
        return fail("could not trace the floor's outlines");
      if (contours.nconts() === 0) return result;
      const pmesh = core.allocPolyMesh();
      freeList.push(() => core.freePolyMesh(pmesh));
      if (!core.buildPolyMesh(ctx, contours, nvp, pmesh)) return fail('could not make polygons');
      const dmesh = core.allocPolyMeshDetail();
      freeList.push(() => core.freePolyMeshDetail(dmesh));
      if (!core.buildPolyMeshDetail(ctx, pmesh, chf, sampleDist, sampleMaxError, dmesh))
        return fail("could not fit the polygons to the floor's height");
      const npolys = pmesh.npolys();
      if (npolys === 0) return result;
      if (npolys > maxPolys) {
        result.error = 'a tile holds ' + npolys + ' polygons, more than ' + maxPolys +
          '; use larger cells or smaller tiles';
        return result;
      }
      for (let i = 0; i < npolys; ++i) {
        const walkable = pmesh.areas(i) === core.Recast.RC_WALKABLE_AREA;
        pmesh.setAreas(i, 0);
        pmesh.setFlags(i, walkable ? 1 : 0);
      }
      const params = new core.NavMeshCreateParams();
      freeList.push(() => params.destroy());
      params.setPolyMeshCreateParams(pmesh);
      params.setPolyMeshDetailCreateParams(dmesh);
      params.setWalkableHeight(agentHeight);
      params.setWalkableRadius(agentRadius);
      params.setWalkableClimb(agentClimb);
      params.setCellSize(cs);
      params.setCellHeight(ch);
      params.setBuildBvTree(true);
      params.setTileX(tx);
      params.setTileY(tz);
      params.setTileLayer(0);
      const made = core.createNavMeshData(params);
      if (!made.success) {
        made.navMeshData.destroy();
        return fail('could not make Detour tile data');
      }
      result = { data: made.navMeshData.toTypedArray().slice(), error: null, polygons: npolys };
      made.navMeshData.destroy();
      return result;
    } finally {
      while (freeList.length) freeList.pop()();
      ctx.destroy();
    }
  }

  function buildEnd(handle) {
    get(handle).verts.destroy();
    kept.delete(handle);
  }

  // ---- a loaded mesh: Detour's mesh, a query and the crowd ----

  const kQueryNodes = 8192;
  const kMaxPathPolys = 4096;

  function meshCreate(origin, tileWidth, maxTiles, maxPolys) {
    const mesh = new core.NavMesh();
    const params = core.NavMeshParams.create({
      orig: v3(origin, 0), tileWidth: tileWidth, tileHeight: tileWidth, maxTiles: maxTiles,
      maxPolys: maxPolys,
    });
    const ok = mesh.initTiled(params);
    core.Raw.destroy(params.raw);
    if (!ok) {
      mesh.destroy();
      return 0;
    }
    return keep({ mesh: mesh, query: null, crowd: null, filter: null, agentParams: null });
  }

  // Adds a tile; its polygon count, or -1 when it does not fit the mesh.
  function meshAddTile(handle, bytes) {
    const m = get(handle);
    const data = new core.UnsignedCharArray();
    data.copy(bytes);
    const added = m.mesh.addTile(data, core.Detour.DT_TILE_FREE_DATA, 0);
    if (core.statusFailed(added.status)) {
      data.destroy();
      return -1;
    }
    const tile = m.mesh.getTileByRef(added.tileRef);
    const header = tile && tile.header();
    return header ? header.polyCount() : 0;
  }

  // Avoidance levels from cheap to thorough: [divs, rings, depth, bias].
  const kAvoidance = [[5, 2, 1, 0.5], [5, 2, 2, 0.5], [7, 2, 2, 0.5], [7, 3, 3, 0.5]];

  function meshFinish(handle, maxAgents, maxAgentRadius) {
    const m = get(handle);
    const filter = new core.QueryFilter();
    filter.includeFlags = 1;
    filter.excludeFlags = 0;
    m.filter = filter;
    m.query = new core.NavMeshQuery(m.mesh, { maxNodes: kQueryNodes, defaultQueryFilter: filter });
    m.crowd = new core.Crowd(m.mesh, { maxAgents: maxAgents, maxAgentRadius: maxAgentRadius });
    const raw = m.crowd.raw;
    for (let i = 0; i < kAvoidance.length; ++i) {
      const p = new core.Raw.Module.dtObstacleAvoidanceParams();
      const level = kAvoidance[i];
      p.velBias = level[3];
      p.weightDesVel = 2;
      p.weightCurVel = 0.75;
      p.weightSide = 0.75;
      p.weightToi = 2.5;
      p.horizTime = 2.5;
      p.gridSize = 33;
      p.adaptiveDivs = level[0];
      p.adaptiveRings = level[1];
      p.adaptiveDepth = level[2];
      raw.setObstacleAvoidanceParams(i, p);
      core.Raw.destroy(p);
    }
    const crowdFilter = raw.getEditableFilter(0);
    crowdFilter.setIncludeFlags(1);
    crowdFilter.setExcludeFlags(0);
    m.agentParams = new core.Raw.Module.dtCrowdAgentParams();
    return true;
  }

  function meshDestroy(handle) {
    const m = kept.get(handle);
    if (!m) return;
    if (m.agentParams) core.Raw.destroy(m.agentParams);
    if (m.crowd) m.crowd.destroy();
    if (m.query) m.query.destroy();
    m.mesh.destroy();
    kept.delete(handle);
  }

  // The nearest polygon within the box: [ref, x, y, z]; ref 0 when none.
  function nearest(handle, p, ext) {
    const m = get(handle);
    const r = m.query.findNearestPoly(v3(p, 0), { filter: m.filter, halfExtents: v3(ext, 0) });
    if (!r.success || !r.nearestRef) return [0, p[0], p[1], p[2]];
    return [r.nearestRef, r.nearestPoint.x, r.nearestPoint.y, r.nearestPoint.z];
  }

  // A walk along the floor: [ok, t, nx, ny, nz, pathCount, lastRef].
  function raycast(handle, startRef, start, end) {
    const m = get(handle);
    const r = m.query.raycast(startRef, v3(start, 0), v3(end, 0), { filter: m.filter });
    if (!r.success) return [0, 0, 0, 0, 0, 0, 0];
    const last = r.path.length > 0 ? r.path[r.path.length - 1] : 0;
    return [1, r.t, r.hitNormal.x, r.hitNormal.y, r.hitNormal.z, r.path.length, last];
  }

  function polyHeight(handle, ref, p) {
    const r = get(handle).query.getPolyHeight(ref, v3(p, 0));
    return r.success ? r.height : NaN;
  }

  function closestOnPoly(handle, ref, p) {
    const r = get(handle).query.closestPointOnPoly(ref, v3(p, 0));
    return r.success ? [r.closestPoint.x, r.closestPoint.y, r.closestPoint.z] : [p[0], p[1], p[2]];
  }

  // The straight path between two points over the floor: { status: 0 none / 1 complete /
  // 2 partial, corners: [x, y, z, ...] }. `endExt` is how far from the floor the end may be.
  function path(handle, start, end, startExt, endExt) {
    const m = get(handle);
    const a = nearest(handle, start, startExt);
    const b = nearest(handle, end, endExt);
    if (!a[0] || !b[0]) return { status: 0, corners: [] };
    const from = a.slice(1);
    let to = b.slice(1);
    const found = m.query.findPath(a[0], b[0], v3(from, 0), v3(to, 0),
      { filter: m.filter, maxPathPolys: kMaxPathPolys });
    const polys = found.polys ? Array.from(found.polys.toTypedArray()) : [];
    if (found.polys) found.polys.destroy();
    if (!found.success || polys.length === 0) return { status: 0, corners: [] };
    const partial = (found.status & core.Detour.DT_PARTIAL_RESULT) !== 0 ||
      polys[polys.length - 1] !== b[0];
    if (partial) to = closestOnPoly(handle, polys[polys.length - 1], to);
    const corners = straight(m, from, to, polys);
    if (corners.length === 0) return { status: 0, corners: [] };
    return { status: partial ? 2 : 1, corners: corners };
  }

  function straight(m, from, to, polys) {
    if (polys.length === 0) return [];
    const r = m.query.findStraightPath(v3(from, 0), v3(to, 0), polys,
      { maxStraightPathPoints: kMaxPathPolys });
    const out = [];
    if (r.success) {
      const pts = r.straightPath.toTypedArray();
      for (let i = 0; i < r.straightPathCount * 3; ++i) out.push(pts[i]);
    }
    r.straightPath.destroy();
    r.straightPathFlags.destroy();
    r.straightPathRefs.destroy();
    return out;
  }

  // The floor as triangles and its outline, for drawing: { tris: [...], lines: [...] }.
  function surface(handle) {
    const mesh = get(handle).mesh;
    const tris = [];
    const lines = [];
    const kGround = 0;
    for (let t = 0; t < mesh.getMaxTiles(); ++t) {
      const tile = mesh.getTile(t);
      const header = tile && tile.header();
      if (!header) continue;
      for (let i = 0; i < header.polyCount(); ++i) {
        const poly = tile.polys(i);
        if (poly.getType() !== kGround) continue;
        const n = poly.vertCount();
        const detail = tile.detailMeshes(i);
        const vertex = (k) => {
          if (k < n) {
            const v = poly.verts(k) * 3;
            return [tile.verts(v), tile.verts(v + 1), tile.verts(v + 2)];
          }
          const v = (detail.vertBase() + k - n) * 3;
          return [tile.detailVerts(v), tile.detailVerts(v + 1), tile.detailVerts(v + 2)];
        };
        for (let j = 0; j < detail.triCount(); ++j) {
          const base = (detail.triBase() + j) * 4;
          for (let k = 0; k < 3; ++k) Array.prototype.push.apply(tris, vertex(tile.detailTris(base + k)));
        }
        // Edges with no neighbour are the floor's edge; those leading to another tile are not.
        for (let j = 0; j < n; ++j) {
          if (poly.neis(j) !== 0) continue;
          Array.prototype.push.apply(lines, vertex(j));
          Array.prototype.push.apply(lines, vertex((j + 1) % n));
        }
      }
    }
    return { tris: tris, lines: lines };
  }

  // ---- the crowd ----

  // params: [radius, height, maxAcceleration, maxSpeed, collisionQueryRange,
  //          pathOptimizationRange, separationWeight, updateFlags, obstacleAvoidanceType]
  function setParams(m, params) {
    const p = m.agentParams;
    p.radius = params[0];
    p.height = params[1];
    p.maxAcceleration = params[2];
    p.maxSpeed = params[3];
    p.collisionQueryRange = params[4];
    p.pathOptimizationRange = params[5];
    p.separationWeight = params[6];
    p.updateFlags = params[7];
    p.obstacleAvoidanceType = params[8];
    p.queryFilterType = 0;
    return p;
  }

  function agentAdd(handle, pos, params) {
    const m = get(handle);
    return m.crowd.raw.addAgent([pos[0], pos[1], pos[2]], setParams(m, params));
  }
  function agentRemove(handle, index) {
    get(handle).crowd.raw.removeAgent(index);
  }
  function agentUpdateParams(handle, index, params) {
    const m = get(handle);
    m.crowd.raw.updateAgentParameters(index, setParams(m, params));
  }
  function agentRequestMove(handle, index, ref, pos) {
    return get(handle).crowd.raw.requestMoveTarget(index, ref, [pos[0], pos[1], pos[2]]);
  }
  function agentResetMove(handle, index) {
    get(handle).crowd.raw.resetMoveTarget(index);
  }
  // Puts the agent at a point it reached by a short move (root motion, a push): the crowd slides
  // its corridor there on its next step.
  function agentSlideTo(handle, index, pos) {
    const ag = get(handle).crowd.raw.getEditableAgent(index);
    for (let k = 0; k < 3; ++k) ag.set_npos(k, pos[k]);
  }
  function crowdUpdate(handle, dt) {
    get(handle).crowd.raw.update(dt, null);
  }

  // One agent as the crowd has it: [npos 3, vel 3, dvel 3, targetState, 0 (the module does not
  // expose whether the path is partial: CrowdDriver asks a path query), ncorners,
  // firstCorner 3, lastCornerFlags, cornerDistance, targetPos 3, state].
  function agentRead(handle, index) {
    const ag = get(handle).crowd.raw.getAgent(index);
    const npos = [ag.get_npos(0), ag.get_npos(1), ag.get_npos(2)];
    const n = ag.get_ncorners();
    let d = 0;
    let from = npos;
    for (let i = 0; i < n; ++i) {
      const c = [ag.get_cornerVerts(i * 3), ag.get_cornerVerts(i * 3 + 1), ag.get_cornerVerts(i * 3 + 2)];
      d += Math.hypot(c[0] - from[0], c[1] - from[1], c[2] - from[2]);
      from = c;
    }
    return [
      npos[0], npos[1], npos[2],
      ag.get_vel(0), ag.get_vel(1), ag.get_vel(2),
      ag.get_dvel(0), ag.get_dvel(1), ag.get_dvel(2),
      ag.get_targetState(), 0, n,
      n > 0 ? ag.get_cornerVerts(0) : npos[0], n > 0 ? ag.get_cornerVerts(1) : npos[1],
      n > 0 ? ag.get_cornerVerts(2) : npos[2],
      n > 0 ? ag.get_cornerFlags(n - 1) : 0, d,
      ag.get_targetPos(0), ag.get_targetPos(1), ag.get_targetPos(2),
      ag.get_state(),
    ];
  }

  return {
    attach: function (recastCore) {
      core = recastCore;
    },
    attached: function () {
      return core !== null;
    },
    detourVersion: function () {
      return core.Detour.DT_NAVMESH_VERSION;
    },
    buildBegin: buildBegin,
    buildTile: buildTile,
    buildEnd: buildEnd,
    meshCreate: meshCreate,
    meshAddTile: meshAddTile,
    meshFinish: meshFinish,
    meshDestroy: meshDestroy,
    nearest: nearest,
    raycast: raycast,
    polyHeight: polyHeight,
    closestOnPoly: closestOnPoly,
    path: path,
    surface: surface,
    agentAdd: agentAdd,
    agentRemove: agentRemove,
    agentUpdateParams: agentUpdateParams,
    agentRequestMove: agentRequestMove,
    agentResetMove: agentResetMove,
    agentSlideTo: agentSlideTo,
    crowdUpdate: crowdUpdate,
    agentRead: agentRead,
  };
})();
