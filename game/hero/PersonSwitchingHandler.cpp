/*
 * Picks the scene's person group for the current level and swaps its lying models for the carried
 * one. The level number comes from GameConstants and is kept for lastSwitchedLevel, even when the
 * level has no group. Hiding the carried model again is a separate call that does not look at the
 * level.
 */
#include "game/hero/PersonSwitchingHandler.h"

#include <initializer_list>

#include "game/state/GameConstants.h"

namespace mc {

namespace {
// Empty references are skipped, so a scene needs to fill in only the groups it uses.
void Swap(std::initializer_list<const Ref<GameObject>*> lying, const Ref<GameObject>& inHand) {
  for (auto* l : lying)
    if (*l) (*l)->SetActive(false);
  if (inHand) inHand->SetActive(true);
}
}  // namespace

void PersonSwitchingHandler::SwitchPersons() {
  currentLevel = GameConstants::currentLevel;
  // Level and group numbers differ: level 2 swaps group 5, while group 2 belongs to level 1.
  switch (currentLevel) {
    case 1:
      Swap({&level2LyingPerson}, level2PersonInHand);
      break;
    case 2:
      Swap({&level5LyingPerson}, level5PersonInHand);
      break;
    case 4:
      Swap({&level3LyingPerson}, level3PersonInHand);
      break;
    case 6:
      Swap({&level4LyingPerson}, level4PersonInHand);
      break;
    case 7:
      Swap({&level6LyingPerson}, level6PersonInHand);
      break;
    case 9:
      Swap({&level1LyingPerson}, level1PersonInHand);
      break;
    case 11:
      Swap({&level8LyingPerson}, level8PersonInHand);
      break;
    case 12:
      Swap({&level9LyingPerson}, level9PersonInHand);
      break;
    case 13:
      Swap({&level13LyingPerson}, level13PersonInHand);
      break;
    case 14:
      Swap({&level14LyingPerson1, &level14LyingPerson2}, level14PersonInHand);
      break;
    case 15:
      Swap({&level15LyingPerson1, &level15LyingPerson2}, level15PersonInHand);
      break;
    case 16:
      Swap({&level16LyingPerson1, &level16LyingPerson2}, level16PersonInHand);
      break;
    default:
      break;
  }
}

// Covers groups 14 and 15 only; other carried models stay as they are.
void PersonSwitchingHandler::HidePersonInHand() {
  if (level14PersonInHand) level14PersonInHand->SetActive(false);
  if (level15PersonInHand) level15PersonInHand->SetActive(false);
}

}  // namespace mc
