/*
 * Sets its latch before acting, so later player contacts neither hide the model nor report again.
 */
#include "game/missions/DropPerson.h"

#include "game/missions/PlayerVolume.h"

namespace mc {

void DropPerson::OnTriggerEnter(Collider* other) {
  if (once || !IsPlayerCollider(other)) return;
  once = true;
  HideChildModel(gameObject(), 1);
  SetActive(mapPoint, false);
  OnDropingPosition();
}

}  // namespace mc
