/*
 * Finds or builds the GPU copy of a geometry and frees copies that have gone unused. Get goes from
 * mesh id to content key to copy, while GetJoined is handed its key; on a miss both call Upload,
 * which joins the vertices, builds the levels of detail and records a vertex array. Each use
 * stamps the copy with the frame number, and EvictUnused judges by those stamps. The cache owns
 * what it returns: a pointer holds until its copy is evicted or the cache is destroyed.
 */
#include "engine/render/detail/GlMeshCache.h"

#include <cstddef>

#include "engine/render/Mesh.h"
#include "engine/render/detail/GlInstances.h"
#include "engine/render/detail/MeshLods.h"

namespace mc::detail {

namespace {
// Deletes the GL objects only; the map entry is left to the caller. Single meshes have no parts
// buffer.
void Free(GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  if (m.partsVbo) glDeleteBuffers(1, &m.partsVbo);
}
}  // namespace

GlMeshCache::~GlMeshCache() {
  for (auto& entry : meshes_) Free(*entry.second);
}

GpuMesh* GlMeshCache::Get(const Mesh& mesh, std::uint64_t frame, std::uint64_t& key) {
  auto known = keys_.find(mesh.id());
  // The content key is worked out once per mesh id and then remembered, so later frames need two
  // map lookups and do not go through the geometry.
  if (known == keys_.end()) known = keys_.emplace(mesh.id(), Known{mesh.ContentKey(), 0}).first;
  known->second.lastUsed = frame;
  key = known->second.key;
  auto it = meshes_.find(key);
  if (it != meshes_.end()) {
    it->second->lastUsed = frame;
    return it->second.get();
  }
  // A mesh without indices gets null and leaves no copy behind, though its key has been set by
  // then.
  return Upload(key, {&mesh}, false, frame);
}

// The parts are read only on a miss, so the key must stand for both the meshes and their order.
GpuMesh* GlMeshCache::GetJoined(std::uint64_t key, const std::vector<const Mesh*>& parts,
                                std::uint64_t frame) {
  auto it = meshes_.find(key);
  if (it != meshes_.end()) {
    it->second->lastUsed = frame;
    return it->second.get();
  }
  return Upload(key, parts, true, frame);
}

GpuMesh* GlMeshCache::Upload(std::uint64_t key, const std::vector<const Mesh*>& parts,
                             bool partIndices, std::uint64_t frame) {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<float> partOf;
  std::vector<std::uint32_t> partEnds;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const Mesh& m = *parts[p];
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), m.vertices.begin(), m.vertices.end());
    // Indices count from the start of their own mesh and are moved past the vertices before it:
    // after a part of 100 vertices, the next part's index 0 becomes 100.
    for (std::uint32_t i : m.indices) indices.push_back(base + i);
    // Growing the list fills just the new tail, so the vertices added in this round get this
    // part's number.
    if (partIndices) partOf.resize(vertices.size(), static_cast<float>(p));
    // Running totals: parts of 36 and 12 indices give the ends 36 and 48.
    partEnds.push_back(static_cast<std::uint32_t>(indices.size()));
  }
  if (indices.empty()) return nullptr;
  auto g = std::make_unique<GpuMesh>();
  glGenVertexArrays(1, &g->vao);
  glGenBuffers(1, &g->vbo);
  glGenBuffers(1, &g->ibo);
  glBindVertexArray(g->vao);
  glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
               vertices.data(), GL_STATIC_DRAW);
  // The vertex's attributes at the locations the shaders read them.
  struct Attribute {
    GLuint location;
    GLint components;
    std::size_t offset;
  };
  for (const Attribute& a : {Attribute{0, 3, offsetof(MeshVertex, position)},
                             Attribute{1, 3, offsetof(MeshVertex, normal)},
                             Attribute{8, 1, offsetof(MeshVertex, occlusion)},
                             Attribute{10, 2, offsetof(MeshVertex, uv)},
                             Attribute{11, 4, offsetof(MeshVertex, tangent)}}) {
    glEnableVertexAttribArray(a.location);
    // The pointer call records the buffer bound at that moment, so binding another array buffer
    // further down does not disturb these attributes.
    glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(a.offset));
  }
  if (partIndices) {
    glGenBuffers(1, &g->partsVbo);
    glBindBuffer(GL_ARRAY_BUFFER, g->partsVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(partOf.size() * sizeof(float)),
                 partOf.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(GlInstances::kPartAttribute);
    glVertexAttribPointer(GlInstances::kPartAttribute, 1, GL_FLOAT, GL_FALSE, sizeof(float),
                          nullptr);
  }
  const MeshLods lods = BuildLods(vertices, indices, partIndices ? &partEnds : nullptr);
  for (const MeshLods::Level& l : lods.parts)
    g->parts.push_back(GpuMesh::Level{l.first, static_cast<GLsizei>(l.count)});
  for (const MeshLods::Level& l : lods.levels) {
    // Levels past the array's room are not recorded, though their indices still go into the
    // buffer.
    if (g->levelCount == GpuMesh::kMaxLevels) break;
    g->levels[g->levelCount++] = GpuMesh::Level{l.first, static_cast<GLsizei>(l.count)};
  }
  // The index buffer binding belongs to the bound vertex array, so this must come before the
  // vertex array is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(lods.indices.size() * sizeof(std::uint32_t)),
               lods.indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  GlInstances::PointAttributes(0);
  // Divisor 1 moves these attributes on once per instance instead of once per vertex. It covers
  // locations 2 to 7.
  for (int i = 0; i < GlInstances::kAttributes; ++i) glVertexAttribDivisor(2 + i, 1);
  glBindVertexArray(0);
  g->lastUsed = frame;
  GpuMesh* raw = g.get();
  meshes_[key] = std::move(g);
  return raw;
}

// Works on every 300th frame and frees what has been idle for more than 600. A copy last used in
// frame 300 survives frame 900 (exactly 600) and goes in frame 1200. The subtraction is unsigned,
// so the frame number must not be lower than a stamp.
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
  // Ids age by their own stamps, since several can share one copy. A forgotten id just has its
  // content key worked out again.
  for (auto it = keys_.begin(); it != keys_.end();)
    it = frame - it->second.lastUsed > 600 ? keys_.erase(it) : std::next(it);
}

}  // namespace mc::detail
