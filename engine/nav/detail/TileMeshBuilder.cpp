/*
 * Turns the static scenery into Detour tile data, one square tile at a time, by way of Recast's
 * voxel grids. BuildTiles checks the settings, lays the tile grid and divides the 22 id bits
 * between tiles and polygons; a TileBuild then sorts triangles and solid boxes by tile and takes
 * each tile from voxels through regions, outlines and polygons to bytes. Tiles without floor are
 * left out of the result. The compile-time checks tie the layout constants used by the file checks
 * to Detour's real structs.
 */
#include "engine/nav/detail/TileMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "engine/nav/detail/DetourLayout.h"
#include "engine/nav/detail/NavMeshFormat.h"

namespace mc::detail {

namespace {

// Build passes the address of the first vertex to Recast as one long float array, so padding or a
// fourth member would shift the vertices after the first.
static_assert(sizeof(Vector3) == 3 * sizeof(float), "Recast reads vertices as packed floats");

// The tile layout the file checks (and the web build) assume is Detour's.
namespace layout = detour_layout;
// The file checks read tiles by byte offset without Detour's headers. If a Detour update moves one
// of the fields asserted here, the build stops instead of those checks reading the wrong bytes.
static_assert(layout::kMagic == DT_NAVMESH_MAGIC && layout::kVersion == DT_NAVMESH_VERSION);
static_assert(sizeof(dtMeshHeader) == layout::kMeshHeader && sizeof(dtPoly) == layout::kPoly &&
              sizeof(dtLink) == layout::kLink && sizeof(dtPolyDetail) == layout::kPolyDetail &&
              sizeof(dtBVNode) == layout::kBvNode &&
              sizeof(dtOffMeshConnection) == layout::kOffMeshConnection);
// The eight counts are read as consecutive ints from polyCount on, so the last, offMeshConCount,
// must lie 7 * 4 = 28 bytes after it.
static_assert(offsetof(dtMeshHeader, magic) == layout::kMagicOffset &&
              offsetof(dtMeshHeader, version) == layout::kVersionOffset &&
              offsetof(dtMeshHeader, polyCount) == layout::kPolyCountOffset &&
              offsetof(dtMeshHeader, offMeshConCount) == layout::kPolyCountOffset + 7 * 4 &&
              offsetof(dtMeshHeader, offMeshBase) == layout::kOffMeshBaseOffset &&
              offsetof(dtMeshHeader, walkableHeight) == layout::kWalkableHeightOffset &&
              offsetof(dtMeshHeader, bmin) == layout::kBoundsOffset &&
              offsetof(dtMeshHeader, bvQuantFactor) == layout::kBvQuantOffset);
// A detail triangle's flag byte holds two bits per edge, hence the shifts by 0, 2 and 4 to collect
// the boundary bit of its three edges.
static_assert(DT_VERTS_PER_POLYGON == layout::kVertsPerPolygon &&
              DT_EXT_LINK == layout::kExternalLink &&
              offsetof(dtPoly, verts) == layout::kPolyVertsOffset &&
              offsetof(dtPoly, neis) == layout::kPolyNeisOffset &&
              offsetof(dtPoly, vertCount) == layout::kPolyVertCountOffset &&
              offsetof(dtPoly, areaAndtype) == layout::kPolyAreaAndTypeOffset &&
              offsetof(dtPolyDetail, vertCount) == layout::kDetailVertCountOffset &&
              offsetof(dtPolyDetail, triCount) == layout::kDetailTriCountOffset &&
              offsetof(dtBVNode, i) == layout::kBvIndexOffset &&
              layout::kDetailEdgesOnOutline ==
                  (DT_DETAIL_EDGE_BOUNDARY | DT_DETAIL_EDGE_BOUNDARY << 2 |
                   DT_DETAIL_EDGE_BOUNDARY << 4));

// Keeps Recast's last error for the build report; timers are not needed.
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string lastError;

 protected:
  // A later error replaces an earlier one. A negative length is raised to 0, as the cast would
  // otherwise make it enormous.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<std::size_t>(std::max(len, 0)));
  }
};

// The free function is a template argument, so the deleter holds no state. With these aliases,
// each early return in Build releases what Recast has allocated so far.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Smallest power of two not below v: 6 gives 8, 8 stays 8, and 1 gives 1.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}
// Rounds down, so 6 gives 2; for a power of two, as BuildTiles passes, it is exact.
int Log2(int v) {
  int r = 0;
  while ((1 << (r + 1)) <= v) ++r;
  return r;
}

// The area covered, in metres, with the vertical margins already added. tileWidth leaves out the
// border that Build adds around each tile.
struct Grid {
  float bmin[3];
  float bmax[3];
  int tilesX = 0, tilesZ = 0;
  float tileWidth = 0.f;
};

// Keeps references to the geometry and settings, so both must outlive it. The scratch vectors are
// reused from tile to tile, so one object can't run two Build calls at once.
class TileBuild {
 public:
  TileBuild(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s, const Grid& grid)
      : geo_(geometry), s_(s), grid_(grid) {
    cfg_.cs = s.cellSize;
    cfg_.ch = s.cellHeight;
    cfg_.walkableSlopeAngle = s.agentSlope;
    // Metres become whole cells, rounded to the cautious side: height and radius up, climb down.
    // With cells of 0.25 m, a height of 1.8 gives 8 cells, a climb of 0.4 gives 1 and a radius of
    // 0.6 gives 3.
    cfg_.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg_.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg_.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg_.maxEdgeLen = static_cast<int>(12.f / s.cellSize);
    cfg_.maxSimplificationError = 1.3f;
    // Areas are divided by the area of a cell: the 20 square metres below are 20 / 0.0625 = 320
    // cells at 0.25 m.
    cfg_.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg_.mergeRegionArea = static_cast<int>(20.f / (s.cellSize * s.cellSize));
    cfg_.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg_.tileSize = s.tileSize;
    // Each tile is voxelised with a margin of its neighbours' scenery, so that erosion and regions
    // near a seam take into account what lies beyond it. A radius of 3 cells gives a border of 6,
    // and a tile of 64 cells a grid of 76.
    cfg_.borderSize = cfg_.walkableRadius + 3;
    cfg_.width = cfg_.tileSize + cfg_.borderSize * 2;
    cfg_.height = cfg_.tileSize + cfg_.borderSize * 2;
    // The floor's height is followed to within a few centimetres, so that agents stand on a
    // kerb rather than in it.
    cfg_.detailSampleDist = s.cellSize * 4.f;
    cfg_.detailSampleMaxError = s.cellHeight * 0.25f;
    // Only the vertical bounds are common to the tiles; Build fills in x and z on its own copy.
    cfg_.bmin[1] = grid.bmin[1];
    cfg_.bmax[1] = grid.bmax[1];
    // Comes last because the binning widens boxes by borderSize and cs, which must be set by now.
    Bin();
  }

  // Builds tile (tx, tz); empty `data` when it holds no floor.
  bool Build(int tx, int tz, std::vector<unsigned char>& data, std::string& error) {
    // The caller reuses one buffer, so a tile without floor must not leave the previous tile's
    // bytes in it.
    data.clear();
    const std::vector<int>& tris = trisOfTile_[Index(tx, tz)];
    if (tris.empty()) return true;
    const float border = static_cast<float>(cfg_.borderSize) * cfg_.cs;
    rcConfig cfg = cfg_;
    // The bounds span exactly cfg.width cells. With 0.25 m cells, 16 m tiles, a 1.5 m border and
    // an origin of 0, tile 2 runs from 30.5 to 49.5, which is 19 m or 76 cells.
    cfg.bmin[0] = grid_.bmin[0] + static_cast<float>(tx) * grid_.tileWidth - border;
    cfg.bmin[2] = grid_.bmin[2] + static_cast<float>(tz) * grid_.tileWidth - border;
    cfg.bmax[0] = grid_.bmin[0] + static_cast<float>(tx + 1) * grid_.tileWidth + border;
    cfg.bmax[2] = grid_.bmin[2] + static_cast<float>(tz + 1) * grid_.tileWidth + border;

    BuildContext ctx;
    // Recast's functions report only success or failure, so the reason, if it logged one, is taken
    // from the context.
    auto fail = [&](const char* step) {
      error = std::string(step) + (ctx.lastError.empty() ? "" : ": " + ctx.lastError);
      return false;
    };
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
      return fail("out of memory for the voxel grid");

    // Recast wants int indices in one run, so this tile's triangles are gathered here; they still
    // index the complete vertex array.
    indices_.clear();
    for (int t : tris)
      for (int k = 0; k < 3; ++k)
        indices_.push_back(static_cast<int>(geo_.indices[static_cast<std::size_t>(t) * 3 + k]));
    const int ntris = static_cast<int>(tris.size());
    // Zero is Recast's null area. The marking below only touches triangles flat enough to walk on,
    // so the steep ones keep this value.
    areas_.assign(tris.size(), 0);
    const float* verts = &geo_.vertices[0].x;
    const int nverts = static_cast<int>(geo_.vertices.size());
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, indices_.data(), ntris,
                            areas_.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, indices_.data(), areas_.data(), ntris, *solid,
                              cfg.walkableClimb))
      return fail("could not voxelise the scenery");
    // This filter makes low obstacles such as kerbs walkable, while the next two take away ledges
    // and places with too little head room. In another order it could give back what they removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
      return fail("could not compact the voxel grid");
    // The later steps read only the compact grid, so the larger one is freed early.
    solid.reset();

    // Inside a solid box is no floor, from its bottom to just below its top (which stays).
    for (int si : solidsOfTile_[Index(tx, tz)]) {
      // The corners are 2D points whose y is the world's z.
      const NavMeshGeometry::Solid& box = geo_.solids[static_cast<std::size_t>(si)];
      float poly[12];
      for (int i = 0; i < 4; ++i) {
        poly[i * 3 + 0] = box.corners[i].x;
        poly[i * 3 + 1] = box.bottom;
        poly[i * 3 + 2] = box.corners[i].y;
      }
      // The range is empty unless the box is taller than one cell. With 0.25 m cells, a box from 0
      // to 1 is cleared from -0.25 to 0.5, while one from 0 to 0.2 would run from -0.25 to -0.3
      // and is skipped.
      const float low = box.bottom - cfg.ch, high = box.top - 2.f * cfg.ch;
      if (high > low) rcMarkConvexPolyArea(&ctx, poly, 4, low, high, RC_NULL_AREA, *chf);
    }

    // Runs after the boxes are cleared, so the floor also keeps the agent's radius away from them.
    // The distance field must then follow, because it measures the eroded floor and the regions
    // are grown from it.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
      return fail("could not keep the floor clear of walls");
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("could not measure the floor");
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
      return fail("could not split the floor into regions");
    ContourSet contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
      return fail("could not trace the floor's outlines");
    // No outline means no floor left for this agent, which is a success with empty `data`, not an
    // error.
    if (contours->nconts == 0) return true;
    PolyMesh pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh))
      return fail("could not make polygons");
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
      return fail("could not fit the polygons to the floor's height");
    if (pmesh->npolys == 0) return true;
    // A polygon's index has to fit the id bits left over by the tile number.
    if (pmesh->npolys > maxPolys_) {
      error = "a tile holds " + std::to_string(pmesh->npolys) + " polygons, more than " +
              std::to_string(maxPolys_) + "; use larger cells or smaller tiles";
      return false;
    }
    // The area is read before it is overwritten. All polygons end up with area 0, so only the flag
    // tells walkable ones apart.
    for (int i = 0; i < pmesh->npolys; ++i) {
      const bool walkable = pmesh->areas[i] == RC_WALKABLE_AREA;
      pmesh->areas[i] = 0;
      pmesh->flags[i] = walkable ? kWalkableFlag : 0;
    }

    // The parameters point into pmesh and dmesh, which must stay alive until dtCreateNavMeshData
    // returns. Vertices are still in cells, and cs and ch scale them; the agent's sizes are given
    // in metres.
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    p.walkableHeight = s_.agentHeight;
    p.walkableRadius = s_.agentRadius;
    p.walkableClimb = s_.agentClimb;
    p.tileX = tx;
    // Detour's second tile axis is the world's z.
    p.tileY = tz;
    p.tileLayer = 0;
    // Taken from the polygon mesh rather than cfg, because Recast has already removed the border
    // from these bounds.
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* raw = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &raw, &size)) return fail("could not make Detour tile data");
    // The bytes are copied so that the vector owns them; Detour's buffer must go back through
    // dtFree, its own allocator.
    data.assign(raw, raw + size);
    dtFree(raw);
    return true;
  }

  // Must be called before Build: the limit starts at 0, which would refuse any tile with polygons.
  void SetMaxPolys(int n) { maxPolys_ = n; }

 private:
  // Row by row along x: in a grid 4 tiles wide, tile (1, 2) is 2 * 4 + 1 = 9.
  std::size_t Index(int tx, int tz) const {
    return static_cast<std::size_t>(tz) * static_cast<std::size_t>(grid_.tilesX) +
           static_cast<std::size_t>(tx);
  }

  // The tiles a box from lo to hi (x, z) touches, border included.
  template <class Fn>
  void ForTiles(float x0, float z0, float x1, float z1, Fn&& fn) const {
    // The box is widened because a tile also voxelises its border. With 16 m tiles from 0 and a
    // 1.5 m border, a box from x 15 to 15.5 becomes 13.5 to 17 and lands in tiles 0 and 1.
    // Clamping puts whatever lies past the grid into the edge tiles.
    const float border = static_cast<float>(cfg_.borderSize) * cfg_.cs;
    auto cell = [&](float v, float origin, int count) {
      return std::clamp(static_cast<int>(std::floor((v - origin) / grid_.tileWidth)), 0, count - 1);
    };
    const int a0 = cell(x0 - border, grid_.bmin[0], grid_.tilesX);
    const int a1 = cell(x1 + border, grid_.bmin[0], grid_.tilesX);
    const int b0 = cell(z0 - border, grid_.bmin[2], grid_.tilesZ);
    const int b1 = cell(z1 + border, grid_.bmin[2], grid_.tilesZ);
    for (int b = b0; b <= b1; ++b)
      for (int a = a0; a <= a1; ++a) fn(Index(a, b));
  }

  // Sorts by bounding box, so a slanted triangle may be listed in a tile it misses; that costs
  // some work but adds no floor.
  void Bin() {
    const std::size_t tiles =
        static_cast<std::size_t>(grid_.tilesX) * static_cast<std::size_t>(grid_.tilesZ);
    trisOfTile_.assign(tiles, {});
    solidsOfTile_.assign(tiles, {});
    const int ntris = static_cast<int>(geo_.triangleCount());
    for (int t = 0; t < ntris; ++t) {
      const std::size_t i = static_cast<std::size_t>(t) * 3;
      const Vector3& a = geo_.vertices[geo_.indices[i]];
      const Vector3& b = geo_.vertices[geo_.indices[i + 1]];
      const Vector3& c = geo_.vertices[geo_.indices[i + 2]];
      ForTiles(std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}), std::max({a.x, b.x, c.x}),
               std::max({a.z, b.z, c.z}), [&](std::size_t k) { trisOfTile_[k].push_back(t); });
    }
    for (int si = 0; si < static_cast<int>(geo_.solids.size()); ++si) {
      const auto& s = geo_.solids[static_cast<std::size_t>(si)];
      float x0 = s.corners[0].x, x1 = x0, z0 = s.corners[0].y, z1 = z0;
      for (const Vector2& c : s.corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        z0 = std::min(z0, c.y);
        z1 = std::max(z1, c.y);
      }
      ForTiles(x0, z0, x1, z1, [&](std::size_t k) { solidsOfTile_[k].push_back(si); });
    }
  }

  const NavMeshGeometry& geo_;
  const NavMeshBuildSettings& s_;
  Grid grid_;
  rcConfig cfg_{};
  int maxPolys_ = 0;
  std::vector<std::vector<int>> trisOfTile_;
  std::vector<std::vector<int>> solidsOfTile_;
  std::vector<int> indices_;
  std::vector<unsigned char> areas_;
};

// The conditions are negated ranges so that a NaN fails them too. The lower limits on the cell
// sizes also protect the divisions in TileBuild and BuildTiles.
bool CheckSettings(const NavMeshBuildSettings& s, std::string& error) {
  auto bad = [&](const char* what) {
    error = std::string("bad settings: ") + what;
    return false;
  };
  if (!(s.cellSize >= 0.05f && s.cellSize <= 5.f)) return bad("cellSize must be 0.05 to 5 m");
  if (!(s.cellHeight >= 0.05f && s.cellHeight <= 5.f)) return bad("cellHeight must be 0.05 to 5 m");
  if (!(s.agentRadius >= 0.f && s.agentRadius <= 20.f)) return bad("agentRadius must be 0 to 20 m");
  if (!(s.agentHeight > 0.f && s.agentHeight <= 50.f))
    return bad("agentHeight must be above 0, up to 50 m");
  if (!(s.agentClimb >= 0.f && s.agentClimb <= 10.f)) return bad("agentClimb must be 0 to 10 m");
  if (!(s.agentSlope > 0.f && s.agentSlope < 90.f))
    return bad("agentSlope must be 0 to 90 degrees");
  if (!(s.tileSize >= 16 && s.tileSize <= 1024)) return bad("tileSize must be 16 to 1024 cells");
  if (!(s.minRegionArea >= 0.f)) return bad("minRegionArea must not be negative");
  return true;
}

}  // namespace

// Lets NavMeshFile.cpp compare versions without including Detour's headers.
std::uint32_t DetourDataVersion() {
  return static_cast<std::uint32_t>(DT_NAVMESH_VERSION);
}

// On failure `out` may already hold the grid and some tiles, so callers must go by the return
// value.
bool BuildTiles(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                NavMeshTiles& out, std::string& error) {
  if (!CheckSettings(settings, error)) return false;
  if (geometry.empty()) {
    error = "no static colliders to build on";
    return false;
  }
  Vector3 lo, hi;
  geometry.Bounds(lo, hi);
  Grid grid;
  for (int i = 0; i < 3; ++i) {
    grid.bmin[i] = lo[i];
    grid.bmax[i] = hi[i];
  }
  // Voxels round floors up to the next cell: with the cells' edges a hair below whole
  // multiples of the cell height, floors at such heights (the ground at 0) come out exact
  // rather than a whole cell high.
  grid.bmin[1] = (std::floor(lo.y / settings.cellHeight) - 1.f + 0.01f) * settings.cellHeight;
  // Head room above the highest floor.
  grid.bmax[1] += settings.agentHeight;
  int cellsX = 0, cellsZ = 0;
  rcCalcGridSize(grid.bmin, grid.bmax, settings.cellSize, &cellsX, &cellsZ);
  // Division rounded up: 130 cells in tiles of 64 give 193 / 64 = 3 tiles. Flat or tiny scenery
  // still gets one.
  grid.tilesX = std::max(1, (cellsX + settings.tileSize - 1) / settings.tileSize);
  grid.tilesZ = std::max(1, (cellsZ + settings.tileSize - 1) / settings.tileSize);
  grid.tileWidth = static_cast<float>(settings.tileSize) * settings.cellSize;
  // Detour's 32-bit polygon references share 22 bits between the tile and the polygon.
  const int tileBits = Log2(NextPow2(grid.tilesX * grid.tilesZ));
  // 14 bits allow 16384 tiles and leave 8 bits, or 256 polygons, for each.
  if (tileBits > 14) {
    error = "the scenery needs " + std::to_string(grid.tilesX * grid.tilesZ) +
            " tiles, more than a mesh can address; use larger tiles or cells";
    return false;
  }
  out = NavMeshTiles{};
  out.settings = settings;
  for (int i = 0; i < 3; ++i) out.origin[i] = grid.bmin[i];
  out.tileWidth = grid.tileWidth;
  // A grid of 3 by 2 needs 6 tiles, rounded up to 8: 3 bits for the tile, 19 for the polygon. The
  // product stays 2^22, which the file reader checks.
  out.maxTiles = 1 << tileBits;
  out.maxPolysPerTile = 1 << (22 - tileBits);

  TileBuild build(geometry, settings, grid);
  build.SetMaxPolys(out.maxPolysPerTile);
  std::vector<unsigned char> data;
  for (int tz = 0; tz < grid.tilesZ; ++tz)
    for (int tx = 0; tx < grid.tilesX; ++tx) {
      if (!build.Build(tx, tz, data, error)) {
        error.insert(0, "tile " + std::to_string(tx) + "," + std::to_string(tz) + ": ");
        return false;
      }
      // Copied, as the buffer serves the next tile. Skipping empty tiles is fine because the data
      // carries its own tile coordinates, so the position in this list means nothing.
      if (!data.empty()) out.tiles.push_back(data);
    }
  if (out.tiles.empty()) {
    error = "the scenery has no floor an agent fits on";
    return false;
  }
  return true;
}

}  // namespace mc::detail
