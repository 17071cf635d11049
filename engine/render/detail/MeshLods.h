#pragma once
// Levels of detail of a mesh (private to the render module), made with meshoptimizer once per
// distinct geometry when it first goes to the GPU: the full mesh reordered for the vertex
// cache and against overdraw, then simpler versions of it (fewer triangles over the same
// vertices) for when it covers few pixels. Small meshes (a box, a wheel) keep one level.
#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"

namespace mc::detail {

struct MeshLods {
  // Every level's triangles, one after the other.
  std::vector<std::uint32_t> indices;
  struct Level {
    std::uint32_t first = 0, count = 0;
  };
  std::vector<Level> levels;
  // A joined mesh's parts: each part's triangles of the full level, one range after another,
  // so a view can draw only the parts it sees.
  std::vector<Level> parts;
};

// A simpler level is made only for meshes with at least this many triangles, and kept only
// when it has at most kKeepRatio of the triangles of the level before it.
inline constexpr std::size_t kLodMinTriangles = 200;
inline constexpr float kKeepRatio = 0.75f;
// Screen heights (pixels across the bounding sphere) from which each level is drawn.
inline constexpr float kLodPixels[] = {140.f, 45.f};

// `partEnds`, where given, ends each part's run of `indices`: the full level keeps every part's
// triangles together (each run reordered on its own) and lists them in `parts`.
MeshLods BuildLods(const std::vector<MeshVertex>& vertices,
                   const std::vector<std::uint32_t>& indices,
                   const std::vector<std::uint32_t>* partEnds = nullptr);
// The level to draw for a mesh `pixels` across on screen, of `levels` levels.
int LodFor(float pixels, std::size_t levels);

}  // namespace mc::detail
