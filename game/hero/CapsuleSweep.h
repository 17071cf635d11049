#pragma once
// Sweeps the robot's capsule through the scenery before the robot moves. What moves it by
// position (walking by root motion, stepping off an edge) travels only as far as the capsule fits
// and slides along what it meets, never into it; what moves it by velocity (flying) loses the
// part that would press into a surface, so the robot slides along a wall instead of sticking to
// it.
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace mc {

class CapsuleCollider;

class CapsuleSweep {
 public:
  // `stepOffset` lifts the bottom of the swept capsule: the ground it stands on and steps lower
  // than that (kerbs, pads) do not stop it.
  CapsuleSweep(const CapsuleCollider& capsule, int layerMask, float stepOffset = 0.f);

  // The part of `move` the capsule travels before it touches something, sliding along surfaces.
  Vector3 Slide(const Vector3& move) const;
  // `velocity` without the part that would press into a surface within the next `dt`.
  Vector3 SlideVelocity(const Vector3& velocity, float dt) const;

 private:
  // The first surface within `distance` along the unit `direction` of the capsule moved by
  // `offset`. A surface it already touches counts (at distance 0).
  bool Cast(const Vector3& offset, const Vector3& direction, float distance, RaycastHit& hit) const;

  Vector3 bottom_{0.f}, top_{0.f};  // sphere centres in the world
  float radius_ = 0.5f;
  int mask_ = 0;
};

}  // namespace mc
