#pragma once
// The sizes of Detour's tile data records (DetourNavMesh.h), written out so that the web build,
// which has Detour only as a JavaScript module, checks tile data the same way. The desktop
// build asserts them against Detour's own structs.
#include <cstddef>

namespace mc::detail::detour_layout {

inline constexpr int kMagic = 'D' << 24 | 'N' << 16 | 'A' << 8 | 'V';
inline constexpr int kVersion = 7;
inline constexpr std::size_t kMeshHeader = 100;
inline constexpr std::size_t kPoly = 32;
inline constexpr std::size_t kLink = 12;
inline constexpr std::size_t kPolyDetail = 12;
inline constexpr std::size_t kBvNode = 16;
inline constexpr std::size_t kOffMeshConnection = 36;
// Offsets of the header's counts: polyCount, vertCount, maxLinkCount, detailMeshCount,
// detailVertCount, detailTriCount, bvNodeCount, offMeshConCount follow each other as ints.
inline constexpr std::size_t kMagicOffset = 0;
inline constexpr std::size_t kVersionOffset = 4;
inline constexpr std::size_t kPolyCountOffset = 24;
// The rest of the header: the first off-mesh polygon, three floats of the agent, the bounds,
// the bounding-volume quantisation.
inline constexpr std::size_t kOffMeshBaseOffset = 56;
inline constexpr std::size_t kWalkableHeightOffset = 60;
inline constexpr std::size_t kBoundsOffset = 72;  // bmin[3], then bmax[3]
inline constexpr std::size_t kBvQuantOffset = 96;
// A polygon: its first link, up to six vertex and six neighbour indices, flags, its vertex count,
// then its area (low six bits) and type (high two).
inline constexpr int kVertsPerPolygon = 6;
inline constexpr std::size_t kPolyVertsOffset = 4;
inline constexpr std::size_t kPolyNeisOffset = 16;
inline constexpr std::size_t kPolyVertCountOffset = 30;
inline constexpr std::size_t kPolyAreaAndTypeOffset = 31;
// A neighbour index with this bit is an edge towards another tile, its direction in the low byte.
inline constexpr unsigned kExternalLink = 0x8000;
// A polygon's detail mesh: the first vertex, the first triangle (uints), then the counts (bytes).
inline constexpr std::size_t kDetailVertCountOffset = 8;
inline constexpr std::size_t kDetailTriCountOffset = 9;
// A detail triangle: three corners, then two bits an edge, the low one set for an edge on the
// polygon's outline.
inline constexpr unsigned kDetailEdgesOnOutline = 0x01 | 0x04 | 0x10;
// A bounding-volume node: quantised bmin[3], bmax[3] (ushorts), then a polygon index (a leaf) or
// the negative distance to the next node to visit.
inline constexpr std::size_t kBvIndexOffset = 12;

}  // namespace mc::detail::detour_layout
