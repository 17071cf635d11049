#pragma once
// Cuts a navigation mesh from scenery with Recast, tile by tile: voxelise the triangles, keep
// the floor an agent fits on, carve the inside of solid boxes, erode by the agent's radius,
// then turn the floor into polygons and Detour tile data.
#include <string>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/detail/NavMeshTiles.h"

namespace mc::detail {

// False with a reason when the settings or the geometry cannot make a mesh.
bool BuildTiles(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                NavMeshTiles& out, std::string& error);

}  // namespace mc::detail
