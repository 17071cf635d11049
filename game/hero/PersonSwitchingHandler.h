#pragma once
// Swaps the person models of a rescue: the lying one out, the carried one into the robot's hands.
// (Interface in place; the level table follows.)
#include "engine/core/Behaviour.h"

namespace mc {

class PersonSwitchingHandler : public Behaviour {
 public:
  void SwitchPersons() {}
  void HidePersonInHand() {}
};

}  // namespace mc
