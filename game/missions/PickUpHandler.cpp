/*
 * Hands over from the waiting person to the destination once, raising the event after the scene
 * has changed.
 */
#include "game/missions/PickUpHandler.h"

#include "game/missions/PlayerVolume.h"

namespace mc {

void PickUpHandler::OnTriggerEnter(Collider* other) {
  if (once || !IsPlayerCollider(other)) return;
  once = true;
  SetActive(finalSpot, true);
  HideChildModel(gameObject(), 1);
  SetActive(mapPoint, false);
  OnPickingPosition();
}

}  // namespace mc
