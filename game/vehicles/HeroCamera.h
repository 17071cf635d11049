#pragma once
// The robot's orbit camera. (Interface in place; the camera follows.)
#include "engine/core/Behaviour.h"

namespace mc {

class HeroCamera : public Behaviour {
 public:
  int minAngleY = 5;
  int maxAngleY = 5;
};

}  // namespace mc
