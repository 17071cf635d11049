#pragma once
// Shows the player's move on the on-screen joystick it sits beside: keys and the pad move the
// knob as a finger would. The stick only draws it; nothing goes back into the input.
#include "engine/core/Behaviour.h"

namespace mc {

class VirtualJoystick;

class IntentStick : public Behaviour {
 public:
  void Awake() override;
  void Update() override;

 private:
  Ref<VirtualJoystick> stick_;
};

}  // namespace mc
