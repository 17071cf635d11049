#pragma once
// The flying car's gauge on the HUD: its height above the ground and its speed.
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

namespace mc {

class Rigidbody;

class CarGauge : public Behaviour {
 public:
  Ref<Text> text;
  Ref<Rigidbody> body;
  // Height of the car's wheels below its centre, so that a car on the road reads 0 m.
  float groundBelow = 0.f;

  void Update() override;
};

}  // namespace mc
