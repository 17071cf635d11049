#pragma once
// Draws a mesh with a material at its object's transform. Switching it off hides the object
// (game state: the robot's car body, weapons, markers).
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace mc {

namespace detail {
class GlRenderer;
}

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(Mesh::Ptr m, Material mat) : mesh(std::move(m)), material(std::move(mat)) {}

  Mesh::Ptr mesh;
  Material material;
  bool castShadows = true;

  // Live renderers (active and enabled) of the current world, for tools and benchmarks.
  static std::vector<MeshRenderer*> live();

  // What the renderer's shadow cache knows of a caster: how long it has kept still, and which
  // cached shadow map holds it.
  struct ShadowCacheState {
    std::uint64_t seenVersion = ~0ull;
    std::uint32_t stillFrames = 0;
    std::uint64_t bakedIn = 0;
    std::uint64_t bakedMesh = 0;
  };

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::GlRenderer;
  ShadowCacheState shadowCache_;
  LiveList<MeshRenderer>::Slot live_;
};

// The renderer of the robots and people; drawn like a mesh renderer (no bone deformation: the
// characters are compounds of rigid parts).
class SkinnedMeshRenderer : public MeshRenderer {
 public:
  using MeshRenderer::MeshRenderer;
};

}  // namespace mc
