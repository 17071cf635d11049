#pragma once
// The person hit by a car: once, when the script starts, a pedestrian sets off across the
// street and is knocked down by the oncoming car; the victim then lies ready for the pick-up,
// the music stops, the objective opens and the street's traffic car is back.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class Animation;
class Animator;
class PathMover;

class PersonHitHandler : public Behaviour {
 public:
  using ShowObjective = Delegate<void()>;
  static inline WorldEvent<ShowObjective> ShowLevelObjective;

  // Filled in by the scene.
  Ref<GameObject> walkingPerson;  // a path mover and an animator with the bool "Stumble"
  Ref<GameObject> pickingSpot;
  Ref<GameObject> cutSceneCam;
  std::vector<Ref<Animation>> wheelAnims;  // the car's wheels
  Ref<GameObject> realInjuredPerson;
  Ref<GameObject> trafficCar;
  float walkingDelay = 1.f;
  float hitDelay = 3.f;

  // Looked up on the walking person when the script starts.
  Ref<PathMover> walkingPersonMovement;
  Ref<Animator> walk;

  void Awake() override;
  void Start() override;

 private:
  Routine KnockDown();
};

}  // namespace mc
