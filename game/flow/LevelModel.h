#pragma once
// One level's configuration: its type flags, objective, start and pick-up markers, kill target,
// and whether it starts in the flying car.
// The model's object also carries the level's own content, enabled when the level starts.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class LevelModel : public Behaviour {
 public:
  bool isShootingLevel = false;
  bool isRescueLevel = false;
  bool isDualLevel = false;
  std::string objectiveText;
  Ref<GameObject> startPosition;
  Ref<GameObject> pickingPosition;
  int criminalCount = 0;
  // A level that starts in the flying car puts it here instead of showing the robot.
  Ref<GameObject> carStartPosition;
  // The level's tutorial asks for the objective when it ends, instead of the level's start.
  bool objectiveAfterTutorial = false;
};

}  // namespace mc
