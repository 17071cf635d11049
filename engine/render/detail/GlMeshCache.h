#pragma once
// The GPU copies of meshes (private to the render module): one vertex array per distinct
// geometry, uploaded the first time it is drawn and given back once no frame has drawn it for
// a while. Meshes are known by their contents, so the same shape built twice (each person of
// a kind, each car of a model) shares one copy and draws in one instanced batch. A group's
// joined mesh (GlPartGroups) is kept under the key of its set of parts, each vertex carrying
// the number of its part. Each copy holds its levels of detail.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace mc {
class Mesh;
}

namespace mc::detail {

struct GpuMesh {
  static constexpr int kMaxLevels = 3;
  GLuint vao = 0, vbo = 0, ibo = 0, partsVbo = 0;
  // The levels of detail in the index buffer, the full mesh first (MeshLods).
  struct Level {
    std::uint32_t first = 0;
    GLsizei count = 0;
  };
  Level levels[kMaxLevels];
  int levelCount = 0;
  // A group's joined mesh: each part's triangles in the full level (MeshLods::parts).
  std::vector<Level> parts;
  std::uint64_t lastUsed = 0;
};

class GlMeshCache {
 public:
  // Per-instance attributes (locations 2..7) read from `instanceBuffer`.
  explicit GlMeshCache(GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {}
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;
  ~GlMeshCache();

  // The copy of `mesh`, and in `key` what names its geometry.
  GpuMesh* Get(const Mesh& mesh, std::uint64_t frame, std::uint64_t& key);
  // The meshes of `parts` joined, in that order, known by `key`.
  GpuMesh* GetJoined(std::uint64_t key, const std::vector<const Mesh*>& parts, std::uint64_t frame);
  // Every few hundred frames: frees meshes unused for that long (a previous level's).
  void EvictUnused(std::uint64_t frame);
  std::size_t size() const { return meshes_.size(); }

 private:
  struct Known {
    std::uint64_t key;
    std::uint64_t lastUsed;
  };
  GpuMesh* Upload(std::uint64_t key, const std::vector<const Mesh*>& parts, bool partIndices,
                  std::uint64_t frame);

  GLuint instanceBuffer_;
  std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> meshes_;
  // Mesh ids already seen, with their content keys.
  std::unordered_map<std::uint64_t, Known> keys_;
};

}  // namespace mc::detail
