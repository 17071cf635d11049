/*
 * Acts once on empty health while the controls are held, setting flag and reason before
 * RobotDestroyed reaches its listeners.
 */
#include "game/hero/RobotHealth.h"

#include "game/state/GameConstants.h"
#include "game/state/PlayerControl.h"

namespace mc {

bool RobotHealth::HealthAfterHit(float fraction) {
  if (destroyed_ || fraction > 0.f || !PlayerControl::Has()) return false;
  destroyed_ = true;
  GameConstants::reasonOfFailure = kDestroyedReason;
  RobotDestroyed();
  return true;
}

}  // namespace mc
