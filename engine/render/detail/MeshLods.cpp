/*
 * Turns one index list into a chain of shorter ones over the same vertices, and picks among them
 * by size on screen. BuildLods puts the reordered full mesh first, so part ranges count from index
 * 0, then simplifies that full list afresh for each coarser level and stops at the first that
 * saves too little. LodFor takes the number of levels built and does not step past the last.
 */
#include "engine/render/detail/MeshLods.h"

#include <cstddef>

#include <meshoptimizer.h>

namespace mc::detail {

namespace {

constexpr float kOverdrawThreshold = 1.05f;  // what the vertex cache may lose to overdraw
// How far (relative to the mesh's size) each simpler level may move the surface.
constexpr float kLevelErrors[] = {0.01f, 0.04f};
constexpr float kLevelTargets[] = {0.5f, 0.2f};

std::vector<std::uint32_t> Optimised(const std::vector<MeshVertex>& v,
                                     std::vector<std::uint32_t> idx) {
  meshopt_optimizeVertexCache(idx.data(), idx.data(), idx.size(), v.size());
  // Works on the order left by the vertex cache pass, so it must come second.
  meshopt_optimizeOverdraw(idx.data(), idx.data(), idx.size(), &v[0].position.x, v.size(),
                           sizeof(MeshVertex), kOverdrawThreshold);
  return idx;
}

void Append(MeshLods& lods, const std::vector<std::uint32_t>& idx) {
  MeshLods::Level l;
  l.first = static_cast<std::uint32_t>(lods.indices.size());
  l.count = static_cast<std::uint32_t>(idx.size());
  lods.indices.insert(lods.indices.end(), idx.begin(), idx.end());
  lods.levels.push_back(l);
}

}  // namespace

MeshLods BuildLods(const std::vector<MeshVertex>& vertices,
                   const std::vector<std::uint32_t>& indices,
                   const std::vector<std::uint32_t>* partEnds) {
  MeshLods lods;
  if (indices.empty() || vertices.empty()) return lods;
  std::vector<std::uint32_t> full;
  if (partEnds) {
    std::uint32_t start = 0;
    for (std::uint32_t end : *partEnds) {
      const auto from = indices.begin() + static_cast<std::ptrdiff_t>(start);
      const auto to = indices.begin() + static_cast<std::ptrdiff_t>(end);
      // An empty part still gets an entry, with count 0, so `parts` lines up with `partEnds`.
      // Reordering keeps each run's length, so the ranges stay valid.
      lods.parts.push_back(MeshLods::Level{start, end - start});
      if (end > start) {
        const std::vector<std::uint32_t> part = Optimised(vertices, {from, to});
        full.insert(full.end(), part.begin(), part.end());
      }
      start = end;
    }
  } else {
    full = Optimised(vertices, indices);
  }
  Append(lods, full);
  if (indices.size() / 3 < kLodMinTriangles) return lods;
  std::vector<std::uint32_t> simpler(indices.size());
  std::size_t last = full.size();
  for (std::size_t i = 0; i < std::size(kLevelTargets); ++i) {
    // Rounded down to whole triangles: 603 indices at 0.5 give 301, then 300.
    std::size_t target =
        static_cast<std::size_t>(static_cast<float>(full.size()) * kLevelTargets[i]) / 3 * 3;
    std::size_t n =
        meshopt_simplify(simpler.data(), full.data(), full.size(), &vertices[0].position.x,
                         vertices.size(), sizeof(MeshVertex), target, kLevelErrors[i], 0, nullptr);
    // The error bound can stop the simplifier short of its target. After 600 indices, 450 are
    // kept, but 453 end the chain.
    if (n == 0 || static_cast<float>(n) > static_cast<float>(last) * kKeepRatio) break;
    Append(lods, Optimised(vertices,
                           {simpler.begin(), simpler.begin() + static_cast<std::ptrdiff_t>(n)}));
    last = n;
  }
  return lods;
}

int LodFor(float pixels, std::size_t levels) {
  int lod = 0;
  // With three levels, 100 pixels give level 1 and 30 give level 2; with two levels, 30 give 1.
  for (float p : kLodPixels)
    if (pixels < p && static_cast<std::size_t>(lod) + 1 < levels) ++lod;
  return lod;
}

}  // namespace mc::detail
