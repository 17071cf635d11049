#pragma once
// The robot's end: its health running out while the player has the controls destroys it, once,
// and the level then fails for that reason (`reasonOfFailure` 1). Health at 0 while the controls
// are away (a dialog, a transformation) only shows as an empty bar. What a hit takes and a kill
// gives back is the extension's (HeroControllerExtension); what running out means is decided
// here, and nowhere else: the coordinator passes RobotDestroyed on to the HUD, which shows it.
#include "engine/core/WorldEvent.h"

namespace mc {

class RobotHealth {
 public:
  using Destroyed = Delegate<void()>;
  static inline WorldEvent<Destroyed> RobotDestroyed;

  // The level's reason of failure once the robot is destroyed.
  static constexpr int kDestroyedReason = 1;

  // The health fraction after a hit. True when this hit destroyed the robot (RobotDestroyed has
  // been raised); false before, and for every report after.
  bool HealthAfterHit(float fraction);
  bool destroyed() const { return destroyed_; }

 private:
  bool destroyed_ = false;
};

}  // namespace mc
