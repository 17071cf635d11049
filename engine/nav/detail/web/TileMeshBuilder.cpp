// The web build's tile builder: the tile grid, the settings check and which triangles and
// boxes touch which tile are worked out here exactly as on the desktop
// (engine/nav/detail/TileMeshBuilder.cpp); each tile's Recast steps run in npm's
// @recast-navigation module (web/src/nav.js), which hands back Detour's tile data.
#include "engine/nav/detail/TileMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/nav/detail/DetourLayout.h"
#include "engine/nav/detail/NavMeshFormat.h"
#include "engine/nav/detail/web/RecastJs.h"

namespace mc::detail {

namespace {

// The module gets the address of the first vertex and reads x, y, z on from there, so padding in
// Vector3 would shift every vertex after the first.
static_assert(sizeof(Vector3) == 3 * sizeof(float), "Recast reads vertices as packed floats");

constexpr int kVertsPerPolygon = 6;  // DT_VERTS_PER_POLYGON

// Smallest power of two not below v: 5 gives 8, 8 stays 8, and anything up to 1 gives 1.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}
// Whole part of the base-2 logarithm: 8 gives 3, and so does 9. BuildTiles passes it powers of two
// only, for which the result is exact.
int Log2(int v) {
  int r = 0;
  while ((1 << (r + 1)) <= v) ++r;
  return r;
}

// Tiles divide x and z only, starting at the bmin corner; y is never split. The last row and
// column may reach past bmax, as tiles are whole.
struct Grid {
  float bmin[3];
  float bmax[3];
  int tilesX = 0, tilesZ = 0;
  float tileWidth = 0.f;
};

// Recast's units: heights and climb count cellHeight steps, lengths count cellSize steps, and
// areas count cells.
struct Config {
  int walkableHeight, walkableClimb, walkableRadius, maxEdgeLen, minRegionArea, mergeRegionArea;
  int borderSize;
};

Config MakeConfig(const NavMeshBuildSettings& s) {
  Config c{};
  // Rounding goes against the agent, so that voxels never make it smaller or more nimble than
  // asked: height and radius round up, climb rounds down. With cellHeight 0.2, a height of 1.9 is
  // 9.5 and becomes 10, while a climb of 0.5 is 2.5 and becomes 2.
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  c.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  c.maxEdgeLen = static_cast<int>(12.f / s.cellSize);
  c.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
  // Areas divide by the area of a cell: at cellSize 0.25 this is 20 / 0.0625 = 320 cells.
  c.mergeRegionArea = static_cast<int>(20.f / (s.cellSize * s.cellSize));
  // Margin around each tile. Floors are shrunk by the agent's radius, so a tile must see what
  // stands just past its edge for its floor to meet its neighbour's.
  c.borderSize = c.walkableRadius + 3;
  return c;
}

// Lists for each tile the triangles and solids whose x-z bounding box, widened by the border,
// touches it. An item near an edge is listed in several tiles, and a slanting triangle also in
// tiles that only its box reaches.
class TileBins {
 public:
  TileBins(const NavMeshGeometry& geo, const Grid& grid, float border)
      : grid_(grid), border_(border) {
    const std::size_t tiles =
        static_cast<std::size_t>(grid.tilesX) * static_cast<std::size_t>(grid.tilesZ);
    tris.assign(tiles, {});
    solids.assign(tiles, {});
    const int ntris = static_cast<int>(geo.triangleCount());
    for (int t = 0; t < ntris; ++t) {
      const std::size_t i = static_cast<std::size_t>(t) * 3;
      const Vector3& a = geo.vertices[geo.indices[i]];
      const Vector3& b = geo.vertices[geo.indices[i + 1]];
      const Vector3& c = geo.vertices[geo.indices[i + 2]];
      ForTiles(std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}), std::max({a.x, b.x, c.x}),
               std::max({a.z, b.z, c.z}), [&](std::size_t k) { tris[k].push_back(t); });
    }
    for (int si = 0; si < static_cast<int>(geo.solids.size()); ++si) {
      const auto& s = geo.solids[static_cast<std::size_t>(si)];
      // The corners are two-dimensional: their y holds world z.
      float x0 = s.corners[0].x, x1 = x0, z0 = s.corners[0].y, z1 = z0;
      for (const Vector2& c : s.corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        z0 = std::min(z0, c.y);
        z1 = std::max(z1, c.y);
      }
      ForTiles(x0, z0, x1, z1, [&](std::size_t k) { solids[k].push_back(si); });
    }
  }

  // Row by row along x: with tilesX 4, tile (1, 2) is 2 * 4 + 1 = 9.
  std::size_t Index(int tx, int tz) const {
    return static_cast<std::size_t>(tz) * static_cast<std::size_t>(grid_.tilesX) +
           static_cast<std::size_t>(tx);
  }

  std::vector<std::vector<int>> tris;
  std::vector<std::vector<int>> solids;

 private:
  template <class Fn>
  void ForTiles(float x0, float z0, float x1, float z1, Fn&& fn) const {
    // The clamp keeps an item on the far edge, or widened past the grid, in an existing tile: with
    // two tiles 16 wide, 32 divides to 2 and is held at 1.
    auto cell = [&](float v, float origin, int count) {
      return std::clamp(static_cast<int>(std::floor((v - origin) / grid_.tileWidth)), 0, count - 1);
    };
    // The same border widens the bounds given to mc_nav_build_tile; without it here, a tile would
    // lack the triangles in its margin. With tiles 16 wide and a border of 1.5, a triangle from 15
    // to 15.5 spans 13.5 to 17 and goes to tiles 0 and 1.
    const int a0 = cell(x0 - border_, grid_.bmin[0], grid_.tilesX);
    const int a1 = cell(x1 + border_, grid_.bmin[0], grid_.tilesX);
    const int b0 = cell(z0 - border_, grid_.bmin[2], grid_.tilesZ);
    const int b1 = cell(z1 + border_, grid_.bmin[2], grid_.tilesZ);
    for (int b = b0; b <= b1; ++b)
      for (int a = a0; a <= a1; ++a) fn(Index(a, b));
  }

  Grid grid_;
  float border_;
};

// Stops at the first setting out of range and names it in error. Each test negates the accepted
// range instead of testing for bad values, because NaN fails every comparison and is refused this
// way. It must run before anything divides by the cell sizes.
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

// Ends the JavaScript side's build when the C++ side is done with it.
class JsBuild {
 public:
  // Takes the address of the first vertex, so there must be at least one.
  JsBuild(const NavMeshGeometry& geo, const float* settings, int count)
      : handle_(mc_nav_build_begin(&geo.vertices[0].x, static_cast<int>(geo.vertices.size()),
                                   settings, count)) {}
  ~JsBuild() { mc_nav_build_end(handle_); }
  // A copy would end the same build twice.
  JsBuild(const JsBuild&) = delete;
  JsBuild& operator=(const JsBuild&) = delete;
  int handle() const { return handle_; }

 private:
  int handle_;
};

}  // namespace

std::uint32_t DetourDataVersion() {
  return static_cast<std::uint32_t>(detour_layout::kVersion);
}

// Works in stages: check the input and the module, size the grid, sort the geometry into tiles,
// then build tile by tile. On false, error holds the reason. out is untouched until the checks
// have passed, but a tile that fails later leaves it partly filled, so it is usable only on true.
bool BuildTiles(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                NavMeshTiles& out, std::string& error) {
  if (!CheckSettings(settings, error)) return false;
  if (geometry.empty()) {
    error = "no static colliders to build on";
    return false;
  }
  if (!mc_nav_attached()) {
    error = "the navigation module (@recast-navigation) is not loaded";
    return false;
  }
  // Detour refuses tiles of another data version, so a mismatch is reported before any are built.
  if (mc_nav_detour_version() != detour_layout::kVersion) {
    error = "the navigation module writes Detour data version " +
            std::to_string(mc_nav_detour_version()) + ", not " +
            std::to_string(detour_layout::kVersion);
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
  // Leaves room for an agent standing on the highest floor.
  grid.bmax[1] += settings.agentHeight;
  // rcCalcGridSize
  const int cellsX = static_cast<int>((grid.bmax[0] - grid.bmin[0]) / settings.cellSize + 0.5f);
  const int cellsZ = static_cast<int>((grid.bmax[2] - grid.bmin[2]) / settings.cellSize + 0.5f);
  // Division rounded up: 130 cells at 64 a tile is 193 / 64 = 3 tiles. Scenery with no width still
  // gets one.
  grid.tilesX = std::max(1, (cellsX + settings.tileSize - 1) / settings.tileSize);
  grid.tilesZ = std::max(1, (cellsZ + settings.tileSize - 1) / settings.tileSize);
  grid.tileWidth = static_cast<float>(settings.tileSize) * settings.cellSize;
  // Detour's 32-bit polygon references share 22 bits between the tile and the polygon.
  const int tileBits = Log2(NextPow2(grid.tilesX * grid.tilesZ));
  // Above 14 tile bits, fewer than 8 of the 22 would be left to number a tile's polygons.
  if (tileBits > 14) {
    error = "the scenery needs " + std::to_string(grid.tilesX * grid.tilesZ) +
            " tiles, more than a mesh can address; use larger tiles or cells";
    return false;
  }
  out = NavMeshTiles{};
  out.settings = settings;
  for (int i = 0; i < 3; ++i) out.origin[i] = grid.bmin[i];
  out.tileWidth = grid.tileWidth;
  // A grid of 10 by 10 tiles rounds up to 128, which is 7 bits: maxTiles is 128 and
  // maxPolysPerTile is 1 << 15 = 32768.
  out.maxTiles = 1 << tileBits;
  out.maxPolysPerTile = 1 << (22 - tileBits);

  const Config c = MakeConfig(settings);
  const float cs = settings.cellSize, ch = settings.cellHeight;
  // The order nav.js's buildTile reads them in.
  const float jsSettings[] = {cs,
                              ch,
                              settings.agentSlope,
                              static_cast<float>(c.walkableHeight),
                              static_cast<float>(c.walkableClimb),
                              static_cast<float>(c.walkableRadius),
                              static_cast<float>(c.maxEdgeLen),
                              1.3f,
                              static_cast<float>(c.minRegionArea),
                              static_cast<float>(c.mergeRegionArea),
                              static_cast<float>(kVertsPerPolygon),
                              static_cast<float>(settings.tileSize),
                              static_cast<float>(c.borderSize),
                              cs * 4.f,
                              ch * 0.25f,
                              settings.agentHeight,
                              settings.agentRadius,
                              settings.agentClimb};
  const float border = static_cast<float>(c.borderSize) * cs;
  TileBins bins(geometry, grid, border);
  // Made after the checks, so that each return from here on, a failed tile included, ends the
  // JavaScript build through the destructor.
  JsBuild build(geometry, jsSettings, static_cast<int>(std::size(jsSettings)));

  // These buffers live outside the loop so that their memory is reused from tile to tile.
  std::vector<int> tris;
  std::vector<float> solids;
  std::vector<unsigned char> data;
  for (int tz = 0; tz < grid.tilesZ; ++tz)
    for (int tx = 0; tx < grid.tilesX; ++tx) {
      const std::size_t k = bins.Index(tx, tz);
      // Without triangles there is no floor to find, whatever solids reach in.
      if (bins.tris[k].empty()) continue;
      tris.clear();
      // The indices still point into the whole vertex array given to mc_nav_build_begin, so they
      // need no renumbering per tile.
      for (int t : bins.tris[k])
        for (int v = 0; v < 3; ++v)
          tris.push_back(static_cast<int>(geometry.indices[static_cast<std::size_t>(t) * 3 + v]));
      solids.clear();
      for (int si : bins.solids[k]) {
        const NavMeshGeometry::Solid& box = geometry.solids[static_cast<std::size_t>(si)];
        // Ten floats a solid: four x-z corners, then bottom and top. The count passed below
        // divides by the same ten.
        for (int i = 0; i < 4; ++i) {
          solids.push_back(box.corners[i].x);
          solids.push_back(box.corners[i].y);
        }
        solids.push_back(box.bottom);
        solids.push_back(box.top);
      }
      // The tile's own square plus the border on each side, over the full height. With bmin 0,
      // tiles 16 wide and a border of 1.5, tile 1 runs from 14.5 to 33.5.
      const float bounds[6] = {grid.bmin[0] + static_cast<float>(tx) * grid.tileWidth - border,
                               grid.bmin[1],
                               grid.bmin[2] + static_cast<float>(tz) * grid.tileWidth - border,
                               grid.bmin[0] + static_cast<float>(tx + 1) * grid.tileWidth + border,
                               grid.bmax[1],
                               grid.bmin[2] + static_cast<float>(tz + 1) * grid.tileWidth + border};
      // An empty vector's data() may be null, so a tile without solids passes this address with a
      // count of 0.
      const float none = 0.f;
      const int size = mc_nav_build_tile(build.handle(), tx, tz, bounds, tris.data(),
                                         static_cast<int>(tris.size() / 3),
                                         solids.empty() ? &none : solids.data(),
                                         static_cast<int>(solids.size() / 10), out.maxPolysPerTile);
      if (size < 0) {
        char reason[256];
        mc_nav_build_error(build.handle(), reason, static_cast<int>(sizeof reason));
        error = "tile " + std::to_string(tx) + "," + std::to_string(tz) + ": " + reason;
        return false;
      }
      // A tile without floor is no error; it is left out, so out.tiles can be shorter than the
      // grid.
      if (size == 0) continue;
      // mc_nav_build_take is not told a capacity, so the buffer must have the reported size first.
      data.resize(static_cast<std::size_t>(size));
      mc_nav_build_take(build.handle(), data.data());
      out.tiles.push_back(data);
    }
  if (out.tiles.empty()) {
    error = "the scenery has no floor an agent fits on";
    return false;
  }
  return true;
}

}  // namespace mc::detail
