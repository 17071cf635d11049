/*
 * Stages the breakdown as one coroutine: timed waits drive the path mover and the sounds, then the
 * scene objects are swapped without a further wait.
 */
#include "game/missions/AmbulanceHandler.h"

#include "engine/motion/PathMover.h"
#include "game/services/SoundManager.h"

namespace mc {

namespace {
constexpr RoutineId kBreakDown{"BreakDown"};

SoundManager* Sound() {
  return SoundManager::instance;
}
}  // namespace

void AmbulanceHandler::Start() {
  StartRoutine(kBreakDown, BreakDown());
}

Routine AmbulanceHandler::BreakDown() {
  if (Sound()) Sound()->SetCutScene3(true);
  co_await WaitForSeconds(5);

  if (Sound()) Sound()->SetIgnitionFailureSound(true);
  if (ambulance) ambulance->Pause(0.2f);
  co_await WaitForSeconds(0.4f);

  if (ambulance) ambulance->Pause(0.2f);
  co_await WaitForSeconds(0.4f);

  // The halt comes 5 + 0.4 + 0.4 = 5.8 s in, and the swap below at 8.8 s.
  if (ambulance) ambulance->Stop();
  if (Sound()) Sound()->SetIgnitionFailureSound(false);
  co_await WaitForSeconds(3);

  SetActive(cutSceneCam, false);
  SetActive(patient, true);
  SetActive(ambulanceDriver, true);
  SetActive(pickingSpot, true);
  SetActive(dummyAmbulance, true);
  // `ambulance` refers to the mover, so the object to hide is reached through it.
  if (ambulance) ambulance->gameObject()->SetActive(false);
  if (Sound()) Sound()->SetCutScene3(false);
  ShowLevelObjective();
}

}  // namespace mc
