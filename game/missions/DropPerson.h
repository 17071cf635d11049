#pragma once
// A drop-off volume: the robot's first arrival hides the model it holds (its second child),
// takes its marker off the map and reports the drop-off. What follows is the level's to say.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class DropPerson : public Behaviour {
 public:
  using DropThePerson = Delegate<void()>;
  static inline WorldEvent<DropThePerson> OnDropingPosition;

  Ref<GameObject> mapPoint;  // scene
  bool once = false;

  void OnTriggerEnter(Collider* other) override;
};

}  // namespace mc
