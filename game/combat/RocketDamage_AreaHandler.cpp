#include "game/combat/RocketDamage_AreaHandler.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/EnemyDamage.h"
#include "game/combat/WeaponLayers.h"
#include "game/services/SoundManager.h"
#include "game/state/Tags.h"

namespace mc {

void RocketDamage_AreaHandler::Awake() {
  IgnoreWeaponLayerPairs();
}

void RocketDamage_AreaHandler::OnTriggerEnter(Collider* other) {
  if (!other) return;
  Rigidbody* body = other->attachedRigidbody();
  GameObject* rocket = body ? body->gameObject() : other->gameObject();
  if (!rocket || !rocket->CompareTag(Tags::Rocket)) return;
  if (isEnemy) {
    // The robot fired it: the enemy turns on the robot, not on its own blast volume.
    if (auto* health = gameObject()->GetComponentInParent<EnemyDamage>())
      health->ApplyDamage(kAreaDamage, Vector3{0.f}, Vector3{0.f}, nullptr, true, false, nullptr,
                          0.f);
  }
  RemoveMissile(rocket);
}

void RocketDamage_AreaHandler::RemoveMissile(GameObject* rocket) {
  if (auto* mesh = rocket->GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
  if (SoundManager::instance) SoundManager::instance->PlayBlastSound();
  // The world's timer, not the volume's: an enemy that dies of the blast takes its volume
  // with it, and the rocket must still go.
  Destroy(rocket, kRemoveAfter);
}

}  // namespace mc
