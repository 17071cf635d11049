/*
 * Keeps per-instance data in one GPU buffer and draws ranges of it with a mesh's indexed
 * triangles. Upload comes first; later draws select their instances by position in the latest
 * upload, and many draws can share it.
 */
#include "engine/render/detail/GlInstances.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/detail/GlMeshCache.h"
#include "engine/render/detail/RenderBackend.h"

namespace mc::detail {

GlInstances::GlInstances() {
  glGenBuffers(1, &buffer_);
}

GlInstances::~GlInstances() {
  glDeleteBuffers(1, &buffer_);
}

void GlInstances::Upload(const std::vector<Instance>& instances) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
               instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);
}

// Starts the attributes at the byte offset of instance `first`, so the draw needs no base
// instance. The mesh's vertex array and buffer_ must already be bound.
void GlInstances::PointAttributes(std::size_t first) {
  const std::size_t base = first * sizeof(Instance);
  for (int i = 0; i < kAttributes; ++i) {
    glEnableVertexAttribArray(2 + i);
    glVertexAttribPointer(
        2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
        reinterpret_cast<void*>(base + static_cast<std::size_t>(i) * sizeof(Vector4)));
  }
}

void GlInstances::Draw(GpuMesh& mesh, std::size_t first, std::size_t count, FrameStats& stats,
                       int lod) {
  // Without levels the clamp below would get an upper bound of -1. With three levels, lod 5
  // becomes 2.
  if (count == 0 || mesh.levelCount == 0) return;
  const GpuMesh::Level& level = mesh.levels[std::clamp(lod, 0, mesh.levelCount - 1)];
  DrawRange(mesh, first, count, stats, level.first, static_cast<std::uint32_t>(level.count));
}

void GlInstances::DrawRange(GpuMesh& mesh, std::size_t first, std::size_t count, FrameStats& stats,
                            std::uint32_t indexFirst, std::uint32_t indexCount) {
  if (count == 0 || indexCount == 0) return;
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  PointAttributes(first);
  glDrawElementsInstanced(
      GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
      reinterpret_cast<void*>(static_cast<std::size_t>(indexFirst) * sizeof(std::uint32_t)),
      static_cast<GLsizei>(count));
  ++stats.drawCalls;
  // For example, 36 indices and 10 instances add 120 triangles.
  stats.triangles += static_cast<long long>(indexCount / 3) * static_cast<long long>(count);
}

}  // namespace mc::detail
