#include "engine/render/detail/GlMeshCache.h"

#include <cstddef>

#include "engine/render/Mesh.h"
#include "engine/render/detail/GlInstances.h"

namespace mc::detail {

namespace {
void Free(GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
}
}  // namespace

GlMeshCache::~GlMeshCache() {
  for (auto& entry : meshes_) Free(*entry.second);
}

GpuMesh* GlMeshCache::Get(const Mesh& mesh, std::uint64_t frame) {
  auto it = meshes_.find(mesh.id());
  if (it != meshes_.end()) {
    it->second->lastUsed = frame;
    return it->second.get();
  }
  auto g = std::make_unique<GpuMesh>();
  glGenVertexArrays(1, &g->vao);
  glGenBuffers(1, &g->vbo);
  glGenBuffers(1, &g->ibo);
  glBindVertexArray(g->vao);
  glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, occlusion)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  GlInstances::PointAttributes(0);
  for (int i = 0; i < GlInstances::kAttributes; ++i) glVertexAttribDivisor(2 + i, 1);
  glBindVertexArray(0);
  g->count = static_cast<GLsizei>(mesh.indices.size());
  g->lastUsed = frame;
  GpuMesh* raw = g.get();
  meshes_[mesh.id()] = std::move(g);
  return raw;
}

void GlMeshCache::EvictUnused(std::uint64_t frame) {
  if (frame % 300 != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame - it->second->lastUsed > 600) {
      Free(*it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace mc::detail
