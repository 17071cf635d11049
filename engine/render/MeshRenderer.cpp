/*
 * Keeps each renderer in its world's live list while it is enabled; live() is empty when there is
 * no world.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/World.h"

namespace mc {

std::vector<MeshRenderer*> MeshRenderer::live() {
  return World::exists() ? World::current().Live<MeshRenderer>().Items()
                         : std::vector<MeshRenderer*>{};
}

void MeshRenderer::OnEnable() {
  world().Live<MeshRenderer>().Add(this, live_);
}

void MeshRenderer::OnDisable() {
  live_.Leave();
}

}  // namespace mc
