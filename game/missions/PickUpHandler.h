#pragma once
// The volume round a person to be rescued. The robot's first arrival hides the waiting person
// (its second child), takes the pick-up point off the map, shows the destination and tells the
// gameplay, which brings up the pick-up controls and puts the robot beside the person.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class PickUpHandler : public Behaviour {
 public:
  using PickUpPerson = Delegate<void()>;
  static inline WorldEvent<PickUpPerson> OnPickingPosition;

  // Filled in by the scene.
  Ref<GameObject> finalSpot;  // the destination, hidden until the person is picked up
  Ref<GameObject> mapPoint;   // this pick-up point's marker on the minimap
  bool once = false;          // fired: later entries change nothing

  void OnTriggerEnter(Collider* other) override;
};

}  // namespace mc
