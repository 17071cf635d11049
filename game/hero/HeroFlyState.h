#pragma once
// The robot in the air under its jets: take-off, steering after the camera, the kick back up
// when it flies low over the ground, landing, and the two-step flight requests (the fly button
// holds the fly flag up for a tenth of a second, then the request reports how it settled).
#include "engine/core/Routine.h"
#include "game/hero/HeroState.h"

namespace mc {

class HeroFlyState : public HeroState {
 public:
  using HeroState::HeroState;

  void Enter() override;
  void Step(float dt) override;

  // Jets on and up; the robot flies once a fly graph is there to load.
  void TakeOff();
  // A flight that ends in the water ends as a landing would.
  void EndInWater();
  // A take-off request (`up`) or a landing request.
  void Request(bool up);

 private:
  void Land();
  Routine RequestAgain(bool up);
};

}  // namespace mc
