/*
 * Casts a ray from the middle of the screen along the view at each physics step and walks its hits
 * until one on a deciding layer settles `isEnemyDetected`. The verdict belongs to the first such
 * hit, so it rests on the order of the list.
 */
#include "game/combat/ChangeCrossHair.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "game/state/PhysicsLayers.h"

namespace mc {

namespace {
// Layers that hide whatever enemy lies behind them from the centre of the screen.
constexpr int kHidingLayers = LayerMask(Layers::EnemyA, 19, 26);
}  // namespace

void ChangeCrossHair::Awake() {
  myCamera = GetComponent<Camera>();
}

void ChangeCrossHair::FixedUpdate() {
  if (!myCamera) return;
  const Vector3 centre{static_cast<float>(Screen::width / 2),
                       static_cast<float>(Screen::height / 2), 0.f};
  const Vector3 origin = myCamera->ScreenToWorldPoint(centre);
  const auto hits =
      Physics::RaycastAll(origin, transform().forward(), DetectorLength, Physics::AllLayers,
                          QueryTriggerInteraction::UseGlobal, true);
  if (hits.empty()) {
    isEnemyDetected = false;
    return;
  }
  for (const RaycastHit& h : hits) {
    GameObject* o = h.collider ? h.gameObject() : nullptr;
    if (!o) continue;
    if (o->layer == Layers::Enemy) {
      isEnemyDetected = true;
      return;
    }
    // Shifting by the layer number brings that layer's bit to the bottom: layer 19 gives 1, layer
    // 13 gives 0.
    if ((kHidingLayers >> o->layer) & 1) {
      isEnemyDetected = false;
      return;
    }
  }
}

}  // namespace mc
