#pragma once
// Versions that go into every mesh's cache key: ours (how a mesh is built and stored) and
// Detour's tile data layout.
#include <cstdint>

namespace mc::detail {

// Raise when the builder or the file layout changes: older cache files then stop matching.
inline constexpr std::uint32_t kNavMeshFormatVersion = 1;
std::uint32_t DetourDataVersion();

// What every polygon of our meshes carries: one walkable area, one flag the filters ask for.
inline constexpr unsigned short kWalkableFlag = 1;

}  // namespace mc::detail
