#include "game/combat/GunSight.h"

#include <algorithm>

#include "engine/physics/Physics.h"

namespace mc {

void GunSight::Refresh() {
  const Transform& t = transform();
  const Vector3 origin = t.position();
  const Vector3 forward = t.forward();
  RaycastHit hit;
  // The ray starts inside the robot's own body, which a ray never reports.
  struck_ = Physics::Raycast(origin, forward, hit, range, layers, QueryTriggerInteraction::Ignore);
  distance_ = struck_ ? hit.distance : range;
  point_ = origin + forward * std::max(distance_, nearest);
  if (aimPoint) aimPoint->transform().SetPosition(point_);
}

}  // namespace mc
