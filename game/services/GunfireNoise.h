#pragma once
// Gunfire heard in the city: whoever fires (the robot's guns, enemies) raises it with where the
// shots are, and the people on the pavements near it run away.
//
//   GunfireNoise::Raise(muzzle->transform().position());
#include "engine/core/Math.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class GunfireNoise {
 public:
  using Gunfire = Delegate<void(const Vector3& position)>;
  static inline WorldEvent<Gunfire> OnGunfire;

  static void Raise(const Vector3& position) { OnGunfire(position); }
};

}  // namespace mc
