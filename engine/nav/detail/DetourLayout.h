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

}  // namespace mc::detail::detour_layout
