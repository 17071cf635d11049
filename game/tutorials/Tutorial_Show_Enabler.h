#pragma once
// A hint zone of the tutorial level: when the player's car drives in, the car is held still and
// the transform button starts to pulse, to show how to turn back into the robot. Off for good
// once the stored "Tutorial_Done" is 1.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class Tutorial_Show_Enabler : public Behaviour {
 public:
  Ref<GameObject> transformButton;  // scene: the transform button, with its pulse switched off
  Ref<GameObject> car;              // scene: the car whose body the hint holds still

  void Start() override;
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace mc
