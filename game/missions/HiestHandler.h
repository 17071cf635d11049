#pragma once
// The heists at the police station: whenever the script is enabled it opens the objective and
// brings out the criminals; ShowPickingPosition, called from the level's scene, shows the
// volume of the person to rescue.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class HiestHandler : public Behaviour {
 public:
  using ShowObjective = Delegate<void()>;
  static inline WorldEvent<ShowObjective> ShowLevelObjective;

  Ref<GameObject> realCriminals;    // scene
  Ref<GameObject> pickingPosition;  // scene

  void OnEnable() override;
  void ShowPickingPosition();
};

}  // namespace mc
