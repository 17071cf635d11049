#pragma once
// One level's configuration: its type flags, objective, start and pick-up markers and kill target.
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
};

}  // namespace mc
