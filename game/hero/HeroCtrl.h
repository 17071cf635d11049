#pragma once
// The robot hero's locomotion controller. (Interface in place; the full controller follows.)
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace mc {

class HeroCtrl : public Behaviour {
 public:
  using FlyingStopped = Delegate<void()>;
  static inline Event<FlyingStopped> RobotFlyingStopped;

  // Joystick strafe, joystick forward, turn input.
  float h = 0.f, v = 0.f, mX = 0.f;
  bool doCombat = false;
  bool isPersonInHand = false;

  void StartFlying();
  void StopFlying();
  // True exactly while the robot is in its flying state.
  bool PlayerState() const { return flying_; }
  void PickUpPerson();
  void GotoNormalMode();

 private:
  bool flying_ = false;
};

}  // namespace mc
