#pragma once
// Which of a mesh group's parts a view draws (private to the render module). A group is culled
// as one item by its whole bounds, but a city block of many parts is often half out of view,
// or half in the fog, or its small parts too small in a reflection. Each part keeps its own
// triangles together in the joined mesh's full level (MeshLods), so a view draws the run from
// the first part it sees to the last, in one draw as before, and leaves out the rest. (More
// runs than one cost a draw each and, measured in the game's levels, saved few triangles.)
#include <cstdint>

namespace mc::detail {

struct Frustum;
struct SceneItem;
struct View;

struct SeenParts {
  // Nothing of the group is seen: it is not drawn.
  bool any = true;
  // Every part seen, or the run would cost more than the whole at its level of detail (or the
  // group cannot be cut): the whole mesh at that level.
  bool whole = true;
  // Otherwise this range of the full level's indices.
  std::uint32_t first = 0, count = 0;
};

SeenParts PartsSeen(const View& view, const Frustum& frustum, const SceneItem& group, int lod);

}  // namespace mc::detail
