#pragma once
// A built navigation mesh as plain bytes: the tile grid and Detour's data of every tile. This
// is what the caches keep, in memory and on disk.
#include <cstdint>
#include <vector>

#include "engine/nav/NavMeshBuildSettings.h"

namespace mc::detail {

struct NavMeshTiles {
  float origin[3] = {0.f, 0.f, 0.f};
  float tileWidth = 0.f;  // metres along x and z
  int maxTiles = 0;
  int maxPolysPerTile = 0;
  std::vector<std::vector<unsigned char>> tiles;
  NavMeshBuildSettings settings;

  std::size_t byteCount() const {
    std::size_t n = 0;
    for (const auto& t : tiles) n += t.size();
    return n;
  }
};

}  // namespace mc::detail
