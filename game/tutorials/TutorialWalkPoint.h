#pragma once
// A walk target of the robot tutorial: the robot's first arrival reports it to the tutorial,
// as the first target or, with isLevelComplete, as the second.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class TutorialHandler;

class TutorialWalkPoint : public Behaviour {
 public:
  Ref<TutorialHandler> tutorialHandler;  // scene
  bool isLevelComplete = false;          // scene: true for the second target

  void OnTriggerEnter(Collider* other) override;
  bool reached() const { return once; }

 private:
  bool once = false;
};

}  // namespace mc
