/*
 * Plays the crash as one coroutine whose waits add up, so a change to one delay shifts whatever
 * follows it.
 */
#include "game/missions/AccidentHandler.h"

#include "engine/motion/PathMover.h"
#include "game/services/SoundManager.h"

namespace mc {

namespace {
constexpr RoutineId kCrash{"Crash"};

SoundManager* Sound() {
  return SoundManager::instance;
}
}  // namespace

void AccidentHandler::OnEnable() {
  StartRoutine(kCrash, Crash());
}

Routine AccidentHandler::Crash() {
  if (Sound()) {
    Sound()->SetCutScene1(true);
    Sound()->SetCarEngineSound(true);
  }
  co_await WaitForSeconds(timeDelay);

  if (auto* mover = slowCar ? slowCar->GetComponent<PathMover>() : nullptr) mover->StartMove();
  // The crash sound leads the sparks by half a second: with the defaults it plays 1 + 1.5 = 2.5 s
  // after enabling, the sparks at 3 s.
  co_await WaitForSeconds(timeOfHit - 0.5f);

  if (Sound()) {
    Sound()->SetCarEngineSound(false);
    Sound()->PlayCarCrashSound();
  }
  co_await WaitForSeconds(0.5f);

  SetActive(hitParticle, true);
  co_await WaitForSeconds(1);

  SetActive(cutSceneCam, false);
  SetActive(damagedCar, true);
  SetActive(fastCar, false);
  SetActive(slowCar, false);
  SetActive(dyingPerson, true);
  SetActive(hitParticle, false);
  SetActive(dummySpot, true);
  if (Sound()) Sound()->SetCutScene1(false);
  // Raised last, so that listeners find the wreck and the person already in place.
  ShowLevelObjective();
}

}  // namespace mc
