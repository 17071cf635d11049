#pragma once
// Swaps the person models of a rescue: the lying one(s) out, the carried one into the robot's
// hands. The numbers in the field names are the scene's person groups, not level numbers.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class PersonSwitchingHandler : public Behaviour {
 public:
  Ref<GameObject> level1LyingPerson, level1PersonInHand, level2LyingPerson, level2PersonInHand,
      level3LyingPerson, level3PersonInHand, level4LyingPerson, level4PersonInHand,
      level5LyingPerson, level5PersonInHand, level6LyingPerson, level6PersonInHand,
      level8LyingPerson, level8PersonInHand, level9LyingPerson, level9PersonInHand,
      level13LyingPerson, level13PersonInHand, level14LyingPerson1, level14LyingPerson2,
      level14PersonInHand, level15LyingPerson1, level15LyingPerson2, level15PersonInHand,
      level16LyingPerson1, level16LyingPerson2, level16PersonInHand;

  void SwitchPersons();
  void HidePersonInHand();
  int lastSwitchedLevel() const { return currentLevel; }

 private:
  int currentLevel = 0;
};

}  // namespace mc
