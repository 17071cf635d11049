#pragma once
// The broken-down ambulance: once, when the script starts, the ambulance drives on, stutters
// twice as its ignition fails and halts; then its crew and the patient are out, the pick-up
// volume shows, the music stops and the objective opens.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class PathMover;

class AmbulanceHandler : public Behaviour {
 public:
  using ShowObjective = Delegate<void()>;
  static inline WorldEvent<ShowObjective> ShowLevelObjective;

  // Filled in by the scene.
  Ref<GameObject> patient;
  Ref<GameObject> ambulanceDriver;
  Ref<GameObject> cutSceneCam;
  Ref<GameObject> pickingSpot;
  Ref<GameObject> dummyAmbulance;  // the broken-down ambulance left standing
  Ref<PathMover> ambulance;        // the moving ambulance's path mover

  void Start() override;

 private:
  Routine BreakDown();
};

}  // namespace mc
