/*
 * Stages the blast as one timed routine launched by Start, with the explosion and the change of
 * cars before its single wait and the hand-over to the player after it.
 */
#include "game/missions/petrolPumpBlastHandler.h"

#include "game/services/SoundManager.h"

namespace mc {

namespace {
constexpr RoutineId kBlast{"Blast"};
}  // namespace

void petrolPumpBlastHandler::Start() {
  StartRoutine(kBlast, Blast());
}

Routine petrolPumpBlastHandler::Blast() {
  if (SoundManager::instance) SoundManager::instance->SetCutScene2(true);
  SetActive(explosionParticles, true);
  if (SoundManager::instance) SoundManager::instance->PlayBlastSound();
  SetActive(damagedCar, true);
  SetActive(repairedCar, false);
  co_await WaitForSeconds(5);

  SetActive(pickingSpot, true);
  SetActive(cutSceneCam, false);
  // Looked up again after the wait, as the service may have gone meanwhile.
  if (SoundManager::instance) SoundManager::instance->SetCutScene2(false);
  ShowLevelObjective();
}

}  // namespace mc
