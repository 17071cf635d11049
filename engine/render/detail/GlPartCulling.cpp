#include "engine/render/detail/GlPartCulling.h"

#include <algorithm>

#include "engine/render/detail/GlMeshCache.h"
#include "engine/render/detail/GlScene.h"

namespace mc::detail {

SeenParts PartsSeen(const View& view, const Frustum& frustum, const SceneItem& group, int lod) {
  SeenParts seen;
  const GpuMesh* mesh = group.mesh;
  if (!group.parts || !group.partItems || !mesh || mesh->parts.size() != group.partCount)
    return seen;
  std::uint32_t firstSeen = group.partCount, lastSeen = 0;
  for (std::uint32_t i = 0; i < group.partCount; ++i) {
    if (!view.Sees(frustum, group.partItems[i])) continue;
    if (firstSeen == group.partCount) firstSeen = i;
    lastSeen = i;
  }
  if (firstSeen == group.partCount) {
    seen.any = false;
    return seen;
  }
  if (firstSeen == 0 && lastSeen + 1 == group.partCount) return seen;
  const GpuMesh::Level& from = mesh->parts[firstSeen];
  const GpuMesh::Level& to = mesh->parts[lastSeen];
  const std::uint32_t count = to.first + static_cast<std::uint32_t>(to.count) - from.first;
  // The simpler levels mix the parts' triangles and can only be drawn whole: the run of the
  // full level stands in for one where it has fewer triangles (and looks no worse).
  const GpuMesh::Level& level = mesh->levels[std::min(lod, mesh->levelCount - 1)];
  if (count >= static_cast<std::uint32_t>(level.count)) return seen;
  seen.whole = false;
  seen.first = from.first;
  seen.count = count;
  return seen;
}

}  // namespace mc::detail
