#pragma once
// The meshes a run has made, by key, newest last; a few are kept so that switching between
// the layouts of a run costs no rebuild.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "engine/nav/detail/NavMeshTiles.h"

namespace mc::detail {

struct NavMeshCache {
  static constexpr std::size_t kKept = 4;

  std::filesystem::path folder;
  std::vector<std::pair<std::uint64_t, std::shared_ptr<const NavMeshTiles>>> meshes;

  std::shared_ptr<const NavMeshTiles> Find(std::uint64_t key) {
    auto it = std::find_if(meshes.begin(), meshes.end(), [&](auto& m) { return m.first == key; });
    if (it == meshes.end()) return nullptr;
    auto found = *it;
    meshes.erase(it);
    meshes.push_back(found);
    return found.second;
  }
  void Put(std::uint64_t key, std::shared_ptr<const NavMeshTiles> tiles) {
    if (Find(key)) return;
    if (meshes.size() >= kKept) meshes.erase(meshes.begin());
    meshes.emplace_back(key, std::move(tiles));
  }
};

}  // namespace mc::detail
