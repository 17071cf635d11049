#pragma once
// Shakes the camera it sits on. (Interface in place; the decay follows.)
#include "engine/core/Behaviour.h"

namespace mc {

class ShakeCamera : public Behaviour {
 public:
  float shakeIntensity = 0.f;
  void DoShake() {}
};

}  // namespace mc
