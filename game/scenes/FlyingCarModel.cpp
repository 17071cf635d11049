/*
 * Gives the car and its transformation one shared model, turns part names into node indices, and
 * builds or places the pieces made from them.
 */
#include "game/scenes/FlyingCarModel.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "game/scenes/FlyingCarBuilder.h"

namespace mc {

// Held for the whole run by ModelAsset's cache.
const ModelAsset& FlyingCarModel() {
  return *ModelAsset::Get("flyingcar");
}

int FlyingCarPart(const std::string& name) {
  const int node = FlyingCarModel().FindNode(name);
  if (node < 0) throw ModelError("flyingcar.glb: no part \"" + name + "\"");
  return node;
}

std::vector<MeshRenderer*> FlyingCarThrusters(GameObject* root) {
  std::vector<MeshRenderer*> out;
  // Matches on the exact object name, such as "PodL:glow"; with no match the list comes back
  // empty.
  for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true))
    for (const char* piece : kFlyingCarBodyPieces)
      if (r->gameObject()->name == std::string(piece) + ":glow") out.push_back(r);
  return out;
}

GameObject* FlyingCarWheel(GameObject* parent, const std::string& name) {
  auto* wheel = GameObject::Create(name, &parent->transform());
  // Whatever `name` says, the mesh comes from the "WheelFL" node.
  FlyingCarModel().AddMeshes(FlyingCarPart("WheelFL"), wheel, {});
  return wheel;
}

Vector3 FlyingCarParkedWheel(int i) {
  using S = FlyingCarShape;
  // Odd `i` is +X and `i` below 2 is +Z, so 2 gives (-kWheelX, -kWheelZ).
  return {i % 2 ? S::kWheelX : -S::kWheelX, S::kSkidY - S::kSkidHeight / 2 + S::kWheelRadius,
          i < 2 ? S::kWheelZ : -S::kWheelZ};
}

}  // namespace mc
