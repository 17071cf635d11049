/*
 * Gives trigger handlers a shared entry test and a way to hide a model without deactivating its
 * object.
 */
#include "game/missions/PlayerVolume.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/Tags.h"

namespace mc {

bool IsPlayerCollider(const Collider* other) {
  return other && other->gameObject() && other->gameObject()->CompareTag(Tags::Player);
}

void HideChildModel(GameObject* volume, int index) {
  // Indices count from zero, so index 1 needs two children; a bad index is quietly ignored.
  if (!volume || index < 0 || index >= static_cast<int>(volume->children().size())) return;
  const GameObject* model = volume->children()[static_cast<std::size_t>(index)].get();
  for (SkinnedMeshRenderer* r : model->GetComponentsInChildren<SkinnedMeshRenderer>(true))
    r->SetEnabled(false);
}

}  // namespace mc
