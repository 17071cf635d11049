#pragma once
// The car accident: a slow car pulls out in front of a fast one. Every time the script is
// enabled it plays the crash (engine, crash sound, sparks), then leaves the wreck, the dying
// person and the pick-up volume, stops the music and opens the objective.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class AccidentHandler : public Behaviour {
 public:
  using ShowObjective = Delegate<void()>;
  static inline WorldEvent<ShowObjective> ShowLevelObjective;

  // Filled in by the scene.
  Ref<GameObject> fastCar;
  Ref<GameObject> slowCar;  // carries a path mover, started by the script
  Ref<GameObject> hitParticle;
  Ref<GameObject> dyingPerson;
  Ref<GameObject> damagedCar;
  Ref<GameObject> cutSceneCam;
  Ref<GameObject> dummySpot;
  float timeDelay = 1.f;  // seconds before the slow car sets off
  float timeOfHit = 2.f;  // seconds from the slow car's start to the crash

  void OnEnable() override;

 private:
  Routine Crash();
};

}  // namespace mc
