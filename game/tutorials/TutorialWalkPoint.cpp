/*
 * Filters trigger entries down to the player's first one and passes it to the tutorial handler.
 */
#include "game/tutorials/TutorialWalkPoint.h"

#include "game/missions/PlayerVolume.h"
#include "game/tutorials/TutorialHandler.h"

namespace mc {

void TutorialWalkPoint::OnTriggerEnter(Collider* other) {
  if (once || !IsPlayerCollider(other)) return;
  // Set before the handler is checked, so reached() is true even when no handler is assigned.
  once = true;
  if (!tutorialHandler) return;
  if (isLevelComplete)
    tutorialHandler->FinalPointReached();
  else
    tutorialHandler->JoyStickTutorialEnd();
}

}  // namespace mc
