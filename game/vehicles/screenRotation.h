#pragma once
// Turns its object about the vertical axis in step with the touch pad (opposite sense).
#include "engine/core/Behaviour.h"

namespace mc {

class screenRotation : public Behaviour {
 public:
  float horizontalAimingSpeed = 40.f;  // degrees per second per unit of input
  float angleH = 0.f;
  float horizontalMovementValue = 0.f;  // the last clamped touch-pad value

  void LateUpdate() override;
};

}  // namespace mc
