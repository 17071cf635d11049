#pragma once
// How a navigation mesh is cut from the scenery: the size of the agent it is made for and the
// voxel grid it is built on. Part of the cache key, so a change of any value builds anew.
#include <cstdint>

namespace mc {

struct NavMeshBuildSettings {
  // The agent the mesh fits: the floor keeps `agentRadius` from walls, needs `agentHeight` of
  // head room, steps up at most `agentClimb` and walks slopes up to `agentSlope` degrees.
  float agentRadius = 0.5f;
  float agentHeight = 2.f;
  float agentClimb = 0.4f;
  float agentSlope = 45.f;
  // Voxel size in metres: smaller follows walls more closely and costs more to build.
  float cellSize = 0.25f;
  float cellHeight = 0.2f;
  // Cells along one side of a tile; the mesh is built and stored tile by tile.
  int tileSize = 64;
  // Floor patches smaller than this (square metres) are dropped (ledges, tops of posts).
  float minRegionArea = 2.f;
  // Layers whose static colliders the mesh is built from (bit n: layer n).
  std::uint32_t layerMask = 1u;

  friend bool operator==(const NavMeshBuildSettings&, const NavMeshBuildSettings&) = default;
};

}  // namespace mc
