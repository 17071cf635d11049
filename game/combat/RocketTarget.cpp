#include "game/combat/RocketTarget.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/combat/AI.h"
#include "game/combat/GunSight.h"
#include "game/combat/NPCRegistry.h"
#include "game/state/PhysicsLayers.h"
#include "game/state/Tags.h"

namespace mc {

namespace {
// The lock mark floats this far over the enemy's head and turns as it waits.
constexpr float kMarkAbove = 0.9f;
constexpr float kMarkSpin = 120.f;
}  // namespace

void RocketTarget::OnEnable() {
  hasLock_ = false;
  locked_ = nullptr;
  holdUntil_ = -1.0;
  Refresh();
}

bool RocketTarget::Lockable(GameObject* enemy, float maxAngle, Vector3& chest) const {
  if (!enemy || !enemy->activeInHierarchy() || !enemy->CompareTag(Tags::Enemy)) return false;
  auto* body = enemy->GetComponent<Collider>();
  chest = body ? body->bounds().center : enemy->transform().position() + math::Up;
  const Transform& aim = sight->transform();
  const Vector3 to = chest - aim.position();
  const float distance = glm::length(to);
  if (distance > range || distance < 0.1f) return false;
  if (math::Angle(aim.forward(), to) > maxAngle) return false;
  // In plain sight: no scenery between the robot's chest and the enemy's.
  return !Physics::Linecast(aim.position(), chest, LayerMask(Layers::Default),
                            QueryTriggerInteraction::Ignore);
}

void RocketTarget::Refresh() {
  if (!sight) return;
  Vector3 chest{0.f};
  if (hasLock_) {
    GameObject* current = locked_.get();
    if (current && Lockable(current, keepAngle, chest)) {
      Follow(current, chest);
      return;
    }
    // Lost: a kill holds the spot a moment; an enemy that only left the view does not.
    const bool killed =
        !current || !current->activeInHierarchy() || !current->CompareTag(Tags::Enemy);
    hasLock_ = false;
    locked_ = nullptr;
    holdUntil_ = killed ? Time::time + holdAfterKill : -1.0;
  }
  GameObject* best = nullptr;
  float bestAngle = lockAngle;
  if (NPCRegistry* registry = NPCRegistry::Find()) {
    const Transform& aim = sight->transform();
    for (AI* ai : registry->Npcs()) {
      GameObject* enemy = ai->gameObject();
      if (!enemy || !enemy->activeInHierarchy() || !enemy->CompareTag(Tags::Enemy)) continue;
      auto* body = enemy->GetComponent<Collider>();
      const Vector3 at = body ? body->bounds().center : enemy->transform().position() + math::Up;
      // The cheap test first; the sight line only for one that would be the best so far.
      if (math::Angle(aim.forward(), at - aim.position()) >= bestAngle) continue;
      Vector3 seen{0.f};
      if (!Lockable(enemy, bestAngle, seen)) continue;
      best = enemy;
      bestAngle = math::Angle(aim.forward(), seen - aim.position());
      chest = seen;
    }
  }
  if (best) {
    hasLock_ = true;
    holdUntil_ = -1.0;
    locked_ = best;
    Follow(best, chest);
    return;
  }
  SetActive(lockMark, false);
  if (Time::time < holdUntil_) {
    transform().SetPosition(lastChest_);
    return;
  }
  holdUntil_ = -1.0;
  const Transform& aim = sight->transform();
  transform().SetPosition(sight->struck() ? sight->point()
                                          : aim.position() + aim.forward() * freeDistance);
}

void RocketTarget::Follow(GameObject* enemy, const Vector3& chest) {
  lastChest_ = chest;
  transform().SetPosition(chest);
  if (!lockMark) return;
  // No launcher out (a rescue level): no lock to show.
  const bool armed = !launcher || launcher->activeInHierarchy();
  SetActive(lockMark, armed);
  if (!armed) return;
  auto* body = enemy->GetComponent<Collider>();
  const float top = body ? body->bounds().max().y : chest.y + 1.f;
  Transform& mark = lockMark->transform();
  mark.SetPosition({chest.x, top + kMarkAbove, chest.z});
  mark.SetRotation(math::Euler(0.f, static_cast<float>(Time::time) * kMarkSpin, 0.f));
}

}  // namespace mc
