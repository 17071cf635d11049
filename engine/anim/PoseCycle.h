#pragma once
// A procedural limb pose defined in the animation data: each limb's local rotation is
// base + amplitude * sin(2π (frequency * t + phase)) + spin * t in Euler degrees, t being the
// cycle fraction (0..1) of the state or clip that shows the pose (spin: a wheel's turn per loop).
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace mc {

struct LimbCycle {
  std::string limb;  // path below the animated object ("rootBone/torso"), "." for the object itself
  Vector3 base{0.f};
  Vector3 amplitude{0.f};
  float phase = 0.f;
  float frequency = 1.f;
  Vector3 spin{0.f};

  Quaternion Evaluate(float t) const;
};

struct PoseCycle {
  std::string name;
  std::vector<LimbCycle> limbs;
};

// One contribution to a pose: which cycle, at which cycle fraction, with which weight.
struct PoseSample {
  const PoseCycle* pose = nullptr;
  float time = 0.f;
  float weight = 0.f;
};

}  // namespace mc
