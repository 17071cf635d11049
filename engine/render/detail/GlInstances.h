#pragma once
// The per-instance data of instanced mesh draws (private to the render module). A pass puts
// the instances of all its draws into one list and uploads it once; each draw then reads its
// own range. One upload per pass keeps the driver from waiting on a buffer still in use (a
// software rasteriser flushes its whole frame for that).
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace mc::detail {

struct GpuMesh;
struct FrameStats;

struct Instance {
  Matrix4 model{1.f};
  Vector4 color{1.f};
  // x emission, y 1 for unlit; z a mesh group's first part in the parts texture.
  Vector4 params{0.f};
};

class GlInstances {
 public:
  static constexpr int kAttributes = 6;  // four matrix columns, colour, params
  // A group's joined mesh: the number of each vertex's part (GlPartGroups).
  static constexpr int kPartAttribute = 9;

  GlInstances();
  GlInstances(const GlInstances&) = delete;
  GlInstances& operator=(const GlInstances&) = delete;
  ~GlInstances();

  GLuint buffer() const { return buffer_; }
  // Replaces the buffer's contents (a fresh store, so earlier draws keep theirs).
  void Upload(const std::vector<Instance>& instances);
  // Draws `count` instances of `mesh` (its level of detail `lod`) starting at `first` of the
  // last upload.
  void Draw(GpuMesh& mesh, std::size_t first, std::size_t count, FrameStats& stats, int lod = 0);
  // The same for `indexCount` indices of `mesh` from `indexFirst` (some of a group's parts).
  void DrawRange(GpuMesh& mesh, std::size_t first, std::size_t count, FrameStats& stats,
                 std::uint32_t indexFirst, std::uint32_t indexCount);

  // Points the bound vertex array's instance attributes at `first` in the bound buffer.
  static void PointAttributes(std::size_t first);

 private:
  GLuint buffer_ = 0;
};

}  // namespace mc::detail
