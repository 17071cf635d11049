#pragma once
// Draws the mesh renderers under its object as one: a robot, a car or a person of many rigid
// parts. Their opaque parts are joined into one mesh on the GPU (one per set of part meshes),
// and every group of the same parts in view is drawn by one instanced draw, each part still at
// its own transform with its own material. The part renderers stay what game code switches
// and moves: a part switched off leaves the group's mesh, a part that turns see-through or
// stops casting shadows is drawn on its own.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/render/MeshRenderer.h"

namespace mc {

namespace detail {
class GlPartGroups;
}

class MeshGroup : public Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::GlPartGroups;
  MeshRenderer::ShadowCacheState shadowCache_;
  LiveList<MeshGroup>::Slot live_;
};

}  // namespace mc
