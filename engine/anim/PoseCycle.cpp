/*
 * Evaluates a limb's rotation; with phase 0.25, t = 0 gives base plus full amplitude.
 */
#include "engine/anim/PoseCycle.h"

#include <cmath>

namespace mc {

Quaternion LimbCycle::Evaluate(float t) const {
  constexpr float kTwoPi = 6.28318530718f;
  float s = std::sin(kTwoPi * (frequency * t + phase));
  return math::Euler(base + amplitude * s + spin * t);
}

}  // namespace mc
