/*
 * Keeps a mesh group on its world's live list while it is enabled.
 */
#include "engine/render/MeshGroup.h"

#include "engine/core/World.h"

namespace mc {

void MeshGroup::OnEnable() {
  world().Live<MeshGroup>().Add(this, live_);
}

void MeshGroup::OnDisable() {
  live_.Leave();
}

}  // namespace mc
