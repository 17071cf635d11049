#pragma once
// The rooftop fire: once, when the script starts, the fire engine and the ambulance race to the
// burning tower under the cut-scene camera; after `delay` they stand parked with their crews, the
// trapped person's pick-up volume shows on the roof, the music pauses and the objective opens.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class RoofTopFireHandler : public Behaviour {
 public:
  using ShowObjective = Delegate<void()>;
  static inline WorldEvent<ShowObjective> ShowLevelObjective;

  // Filled in by the scene.
  Ref<GameObject> pickingPoint;
  Ref<GameObject> cutSceneCam;
  Ref<GameObject> dummyAmbulance;
  Ref<GameObject> dummyFireCar;
  Ref<GameObject> realAmbulance;
  Ref<GameObject> realFireCar;
  Ref<GameObject> characters;
  float delay = 6.f;  // cut-scene length, seconds

  void Start() override;

 private:
  Routine Arrive();
};

}  // namespace mc
