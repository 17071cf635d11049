#pragma once
// The GPU copies of meshes (private to the render module): one vertex array per mesh, uploaded
// the first time it is drawn and given back once no frame has drawn it for a while.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace mc {
class Mesh;
}

namespace mc::detail {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  std::uint64_t lastUsed = 0;
};

class GlMeshCache {
 public:
  // Per-instance attributes (locations 2..7) read from `instanceBuffer`.
  explicit GlMeshCache(GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {}
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;
  ~GlMeshCache();

  GpuMesh* Get(const Mesh& mesh, std::uint64_t frame);
  // Every few hundred frames: frees meshes unused for that long (a previous level's).
  void EvictUnused(std::uint64_t frame);
  std::size_t size() const { return meshes_.size(); }

 private:
  GLuint instanceBuffer_;
  std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> meshes_;
};

}  // namespace mc::detail
