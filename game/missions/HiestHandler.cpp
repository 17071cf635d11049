/*
 * Raises the objective event, then switches scene objects on when called.
 */
#include "game/missions/HiestHandler.h"

namespace mc {

void HiestHandler::OnEnable() {
  ShowLevelObjective();
  SetActive(realCriminals, true);
}

void HiestHandler::ShowPickingPosition() {
  SetActive(pickingPosition, true);
}

}  // namespace mc
