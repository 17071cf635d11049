#include "game/vehicles/UprightFollower.h"

namespace mc {

void UprightFollower::Follow() {
  GameObject* t = target && target->activeInHierarchy() ? target.get() : nullptr;
  if (!t && !targetTag.empty()) t = GameObject::FindWithTag(targetTag);
  // Nothing to follow: stay where the object was last seen.
  if (!t) return;
  Quaternion heading = math::Euler(0.f, t->transform().eulerAngles().y, 0.f);
  transform().SetPositionAndRotation(t->transform().position() + heading * offset, heading);
}

}  // namespace mc
