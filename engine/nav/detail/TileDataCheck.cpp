#include "engine/nav/detail/TileDataCheck.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/nav/detail/DetourLayout.h"
#include "engine/nav/detail/NavMeshFile.h"

namespace mc::detail {

namespace layout = detour_layout;

namespace {

// No coordinate of the game's scenery is this far out; anything beyond is not a mesh of it.
constexpr float kFarthest = 1e7f;

template <class T>
T At(const unsigned char* data, std::size_t offset) {
  T v;
  std::memcpy(&v, data + offset, sizeof v);
  return v;
}

std::size_t Align4(std::size_t n) {
  return (n + 3) & ~static_cast<std::size_t>(3);
}

bool Finite(const unsigned char* data, std::size_t offset, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (!(std::fabs(At<float>(data, offset + 4 * i)) <= kFarthest)) return false;
  return true;
}

struct Counts {
  std::size_t polys, verts, links, detailMeshes, detailVerts, detailTris, bvNodes, offMesh;
};

// Where each array starts, in the order Detour lays them out (dtNavMesh::addTile).
struct Offsets {
  std::size_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvNodes;
  explicit Offsets(const Counts& c) {
    verts = Align4(layout::kMeshHeader);
    polys = verts + Align4(sizeof(float) * 3 * c.verts);
    links = polys + Align4(layout::kPoly * c.polys);
    detailMeshes = links + Align4(layout::kLink * c.links);
    detailVerts = detailMeshes + Align4(layout::kPolyDetail * c.detailMeshes);
    detailTris = detailVerts + Align4(sizeof(float) * 3 * c.detailVerts);
    bvNodes = detailTris + Align4(4 * c.detailTris);
  }
};

bool Fail(std::string& why, const std::string& what) {
  why = what;
  return false;
}

bool PolygonsAreSound(const unsigned char* data, const Counts& c, const Offsets& o,
                      std::string& why) {
  for (std::size_t p = 0; p < c.polys; ++p) {
    const std::size_t poly = o.polys + layout::kPoly * p;
    const unsigned vertCount = At<std::uint8_t>(data, poly + layout::kPolyVertCountOffset);
    if (vertCount < 3 || vertCount > layout::kVertsPerPolygon)
      return Fail(why, "a polygon of " + std::to_string(vertCount) + " vertices");
    // Only ground polygons: the game's meshes have no off-mesh connections.
    if ((At<std::uint8_t>(data, poly + layout::kPolyAreaAndTypeOffset) >> 6) != 0)
      return Fail(why, "a polygon of an unknown type");
    for (unsigned j = 0; j < vertCount; ++j) {
      const unsigned v = At<std::uint16_t>(data, poly + layout::kPolyVertsOffset + 2 * j);
      if (v >= c.verts) return Fail(why, "a polygon vertex index past the tile's vertices");
      const unsigned n = At<std::uint16_t>(data, poly + layout::kPolyNeisOffset + 2 * j);
      const bool external = (n & layout::kExternalLink) != 0;
      if (external ? (n & ~layout::kExternalLink) > 7 : n > c.polys)
        return Fail(why, "a polygon neighbour index past the tile's polygons");
    }
    const std::size_t detail = o.detailMeshes + layout::kPolyDetail * p;
    const std::uint64_t vertBase = At<std::uint32_t>(data, detail);
    const std::uint64_t triBase = At<std::uint32_t>(data, detail + 4);
    const unsigned detailVerts = At<std::uint8_t>(data, detail + layout::kDetailVertCountOffset);
    const unsigned detailTris = At<std::uint8_t>(data, detail + layout::kDetailTriCountOffset);
    if (vertBase + detailVerts > c.detailVerts || triBase + detailTris > c.detailTris)
      return Fail(why, "a detail mesh past the tile's detail arrays");
    // A triangle's corner is a polygon vertex, or one of the detail mesh's own.
    bool outlined = false;
    for (std::uint64_t t = triBase; t < triBase + detailTris; ++t) {
      for (std::size_t k = 0; k < 3; ++k)
        if (At<std::uint8_t>(data, o.detailTris + 4 * t + k) >= vertCount + detailVerts)
          return Fail(why, "a detail triangle corner past its vertices");
      outlined = outlined || (At<std::uint8_t>(data, o.detailTris + 4 * t + 3) &
                              layout::kDetailEdgesOnOutline) != 0;
    }
    // Detour's closest point off a polygon lies on an edge of its outline: it must have one.
    if (!outlined) return Fail(why, "a polygon whose detail mesh has no outline");
  }
  return true;
}

struct Polygon {
  unsigned count;
  unsigned verts[layout::kVertsPerPolygon];
  unsigned neis[layout::kVertsPerPolygon];
};

Polygon PolygonAt(const unsigned char* data, const Offsets& o, std::size_t p) {
  const std::size_t at = o.polys + layout::kPoly * p;
  Polygon poly{};
  poly.count = At<std::uint8_t>(data, at + layout::kPolyVertCountOffset);
  for (unsigned j = 0; j < poly.count; ++j) {
    poly.verts[j] = At<std::uint16_t>(data, at + layout::kPolyVertsOffset + 2 * j);
    poly.neis[j] = At<std::uint16_t>(data, at + layout::kPolyNeisOffset + 2 * j);
  }
  return poly;
}

// Detour walks from polygon to polygon across shared edges (a ray, a path's corridor): each
// polygon must be convex, wound as the builder winds them (clockwise seen from above), and each
// neighbour must name this polygon back across the same edge, or a walk may circle for ever.
bool ShapesAreSound(const unsigned char* data, const Counts& c, const Offsets& o,
                    std::string& why) {
  auto xz = [&](unsigned v) {
    return std::pair<double, double>{At<float>(data, o.verts + 12 * v),
                                     At<float>(data, o.verts + 12 * v + 8)};
  };
  for (std::size_t p = 0; p < c.polys; ++p) {
    const Polygon poly = PolygonAt(data, o, p);
    double area = 0.0;
    for (unsigned j = 0; j < poly.count; ++j) {
      const auto [ax, az] = xz(poly.verts[j]);
      const auto [bx, bz] = xz(poly.verts[(j + 1) % poly.count]);
      const auto [cx, cz] = xz(poly.verts[(j + 2) % poly.count]);
      area += ax * bz - bx * az;
      const double turn = (bx - ax) * (cz - bz) - (bz - az) * (cx - bx);
      const double scale = std::hypot(bx - ax, bz - az) * std::hypot(cx - bx, cz - bz);
      if (turn > 1e-4 * scale) return Fail(why, "a polygon that is not convex");
      const unsigned n = poly.neis[j];
      if (n == 0 || (n & layout::kExternalLink) != 0) continue;
      const Polygon other = PolygonAt(data, o, n - 1);
      bool mutual = false;
      for (unsigned k = 0; k < other.count && !mutual; ++k)
        mutual = other.neis[k] == p + 1 && other.verts[k] == poly.verts[(j + 1) % poly.count] &&
                 other.verts[(k + 1) % other.count] == poly.verts[j];
      if (!mutual) return Fail(why, "a polygon whose neighbour does not border it back");
    }
    if (!(area < 0.0)) return Fail(why, "a polygon of no area, or wound the other way");
  }
  return true;
}

bool TreeIsSound(const unsigned char* data, const Counts& c, const Offsets& o, std::string& why) {
  for (std::size_t b = 0; b < c.bvNodes; ++b) {
    const std::int32_t i =
        At<std::int32_t>(data, o.bvNodes + layout::kBvNode * b + layout::kBvIndexOffset);
    // A leaf names a polygon; an inner node jumps ahead, at most to the end of the tree.
    const bool sound = i >= 0 ? static_cast<std::size_t>(i) < c.polys
                              : i != INT32_MIN && b + static_cast<std::size_t>(-i) <= c.bvNodes;
    if (!sound) return Fail(why, "a bounding-volume node past the tile");
  }
  return true;
}

}  // namespace

bool TileDataIsSound(const unsigned char* data, std::size_t size, int maxPolysPerTile,
                     std::string& why) {
  if (!TileDataIsWhole(data, size)) return Fail(why, "a tile cut short");
  auto count = [data](int i) {
    return static_cast<std::size_t>(
        At<std::int32_t>(data, layout::kPolyCountOffset + 4 * static_cast<std::size_t>(i)));
  };
  const Counts c{count(0), count(1), count(2), count(3), count(4), count(5), count(6), count(7)};
  if (c.polys > static_cast<std::size_t>(maxPolysPerTile))
    return Fail(why, "more polygons in a tile than the mesh holds");
  // Detour keys the vertices by 16-bit indices, gives every polygon a detail mesh, and builds
  // the link list of a tile from its last entry.
  if (c.verts > 0xffff) return Fail(why, "more vertices in a tile than an index reaches");
  if (c.detailMeshes != c.polys) return Fail(why, "a polygon without its detail mesh");
  if (c.polys > 0 && c.links == 0) return Fail(why, "a tile without room for links");
  if (c.offMesh != 0 ||
      At<std::int32_t>(data, layout::kOffMeshBaseOffset) != static_cast<std::int32_t>(c.polys))
    return Fail(why, "off-mesh connections, which the game's meshes never have");
  if (c.bvNodes > 2 * c.polys) return Fail(why, "more bounding-volume nodes than polygons need");
  const Offsets o(c);
  // The agent's size and the tile's bounds, then every vertex.
  if (!Finite(data, layout::kWalkableHeightOffset, 3) || !Finite(data, layout::kBoundsOffset, 6) ||
      !(At<float>(data, layout::kBvQuantOffset) > 0.f &&
        At<float>(data, layout::kBvQuantOffset) <= kFarthest) ||
      !Finite(data, o.verts, 3 * c.verts) || !Finite(data, o.detailVerts, 3 * c.detailVerts))
    return Fail(why, "a number that is not finite, or far beyond the scenery");
  // Detour quantises positions within the bounds to 16 bits for its tree.
  const float quant = At<float>(data, layout::kBvQuantOffset);
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const float low = At<float>(data, layout::kBoundsOffset + 4 * axis);
    const float high = At<float>(data, layout::kBoundsOffset + 12 + 4 * axis);
    if (!(low <= high) || !(quant * (high - low) < 65535.f))
      return Fail(why, "a tile whose bounds are inside out or too wide for its tree");
  }
  return PolygonsAreSound(data, c, o, why) && ShapesAreSound(data, c, o, why) &&
         TreeIsSound(data, c, o, why);
}

}  // namespace mc::detail
