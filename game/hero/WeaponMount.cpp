/*
 * Copies the anchor's position and rotation onto the weapon, replacing the rotation when there is
 * a target to face.
 */
#include "game/hero/WeaponMount.h"

namespace mc {

void WeaponMount::Follow() {
  if (!anchor) return;
  const Transform& a = anchor->transform();
  const Vector3 at = a.position();
  Quaternion facing = a.rotation();
  if (aimAt) {
    const Vector3 to = aimAt->transform().position() - at;
    // Closer than 0.01 units the direction is too short to use, so the anchor's rotation stands.
    if (glm::dot(to, to) > 1e-4f) facing = math::LookRotation(to, a.up());
  }
  transform().SetPositionAndRotation(at, facing);
}

}  // namespace mc
