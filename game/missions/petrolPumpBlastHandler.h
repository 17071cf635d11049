#pragma once
// The petrol-pump blast: once, when the script starts, the pump explodes and the car being
// filled is left burnt out; five seconds later the victim's pick-up volume shows, the music
// stops and the objective opens.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class petrolPumpBlastHandler : public Behaviour {
 public:
  using ShowObjective = Delegate<void()>;
  static inline WorldEvent<ShowObjective> ShowLevelObjective;

  // Filled in by the scene.
  Ref<GameObject> explosionParticles;
  Ref<GameObject> repairedCar;
  Ref<GameObject> damagedCar;
  Ref<GameObject> pickingSpot;
  Ref<GameObject> cutSceneCam;

  void Start() override;

 private:
  Routine Blast();
};

}  // namespace mc
