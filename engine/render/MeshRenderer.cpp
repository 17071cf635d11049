#include "engine/render/MeshRenderer.h"

namespace mc {

namespace {
std::vector<MeshRenderer*>& Live() {
  static std::vector<MeshRenderer*> live;
  return live;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::live() {
  return Live();
}

void MeshRenderer::OnEnable() {
  slot_ = Live().size();
  Live().push_back(this);
}

void MeshRenderer::OnDisable() {
  auto& l = Live();
  if (slot_ < l.size() && l[slot_] == this) {
    l[slot_] = l.back();
    l[slot_]->slot_ = slot_;
    l.pop_back();
  }
}

}  // namespace mc
