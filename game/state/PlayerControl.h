#pragma once
// Whether the player holds the controls now: one answer per world, given by the running level.
// It is false while the HUD does not show the controls (the loading screen, an objective, pause
// or end dialog), during a cut scene and while a transformation is under way. Nothing hurts or
// destroys the robot and enemies hold their fire while it is false. Where no level answers (a
// world of enemies alone), the player has control.
#include "engine/core/Event.h"

namespace mc {

class PlayerControl {
 public:
  using Source = Delegate<bool()>;

  static bool Has();
  // From now on `source` answers for the current world, until it is cleared or its object goes.
  static void SetSource(Source source);
  // Clears the answer if `source` gives it (a level that goes leaves the next one's alone).
  static void ClearSource(const Source& source);
};

}  // namespace mc
