/*
 * Picks the child object whose index is the current level number, copies its settings and runs two
 * timed routines side by side. One announces the level type, pick-up point and kill target after
 * two seconds. The other waits 7 + 2 seconds, raises the weapon event, switches the model's object
 * on and then sends the start position. The objective text is outside this sequence and goes out
 * when SetObjectiveText is called.
 */
#include "game/flow/LevelHandler.h"

#include "engine/core/Log.h"
#include "game/state/GameConstants.h"
#include "game/state/LevelTypes.h"

namespace mc {

namespace {
constexpr RoutineId kAddDelay{"AddDelay"};
constexpr RoutineId kStartGamePlay{"StartGamePlay"};
constexpr RoutineId kSetGame{"SetGame"};
constexpr RoutineId kSpawn{"spawn"};
}  // namespace

LevelModel* LevelHandler::ModelOfCurrentLevel() const {
  // The order of the children is the order of the levels: level 3 reads the fourth child. A number
  // out of range gives null.
  const auto& children = gameObject()->children();
  if (currentLevel < 0 || currentLevel >= static_cast<int>(children.size())) return nullptr;
  return children[currentLevel]->GetComponent<LevelModel>();
}

void LevelHandler::OnEnable() {
  currentLevel = GameConstants::currentLevel;
  if (currentLevel > GameConstants::TotalLevels)
    Log::Info("level " + std::to_string(currentLevel) + " is above the unlockable levels");
  levelModel = ModelOfCurrentLevel();
  if (!levelModel) {
    // A level number with no model would leave the player on the loading screen for good.
    Log::Error("no level model for level " + std::to_string(currentLevel));
    return;
  }
  startPosition = levelModel->startPosition;
  isShootingLevel = levelModel->isShootingLevel;
  isRescueLevel = levelModel->isRescueLevel;
  isDualLevel = levelModel->isDualLevel;
  objectiveText = levelModel->objectiveText;
  StartRoutine(kAddDelay, AddDelay());
  StartRoutine(kStartGamePlay, StartGamePlay());
}

Routine LevelHandler::AddDelay() {
  co_await WaitForSeconds(2);
  if (SetLevelType) {
    // The flags are tested separately, so a model with two of them set announces both types, in
    // this order.
    if (isShootingLevel) SetLevelType(LevelTypes::Shooting);
    if (isRescueLevel) SetLevelType(LevelTypes::Rescue);
    if (isDualLevel) SetLevelType(LevelTypes::Dual);
  }
  // A level above TotalLevels still announces its type, but gets no pick-up point or kill target.
  if (currentLevel <= GameConstants::TotalLevels) SetPickingPosition();
}

void LevelHandler::SetPickingPosition() {
  // Rescue takes precedence: a model flagged as both rescue and shooting sends its pick-up point
  // and no kill target.
  if (isRescueLevel) {
    pickUpPosition = levelModel ? levelModel->pickingPosition : Ref<GameObject>();
    if (SetPickUpPosition) SetPickUpPosition(pickUpPosition.get());
    return;
  }
  if (!isShootingLevel && !isDualLevel) return;
  criminalsToKill = levelModel ? levelModel->criminalCount : 0;
  if (isDualLevel) {
    pickUpPosition = levelModel ? levelModel->pickingPosition : Ref<GameObject>();
    if (SetPickUpPosition) SetPickUpPosition(pickUpPosition.get());
  }
  if (SetEnemiesToKill) SetEnemiesToKill(criminalsToKill);
}

Routine LevelHandler::StartGamePlay() {
  co_await WaitForSeconds(7);
  StartRoutine(kSetGame, SetGame());
}

Routine LevelHandler::SetGame() {
  co_await WaitForSeconds(2);
  if ((isShootingLevel || isDualLevel) && ShowWeaponary) ShowWeaponary();
  levelModel = ModelOfCurrentLevel();
  if (levelModel) levelModel->gameObject()->SetActive(true);
  // Started after the activation, so the level's content is switched on before the start position
  // goes out.
  StartRoutine(kSpawn, spawn());
}

Routine LevelHandler::spawn() {
  co_await WaitForSeconds(0);
  SpawnAtStartPosition();
}

void LevelHandler::SpawnAtStartPosition() {
  if (SetStartPosition) SetStartPosition(startPosition.get());
}

void LevelHandler::SetObjectiveText() {
  if (SetLevelObjectiveText) SetLevelObjectiveText(objectiveText);
}

}  // namespace mc
