/*
 * Stages the knock-down in one coroutine. Awake hides the traffic car, and Start looks up the
 * mover and animator before the routine uses them; an absent one is skipped while the timing runs
 * on.
 */
#include "game/missions/PersonHitHandler.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/motion/PathMover.h"
#include "game/services/SoundManager.h"

namespace mc {

namespace {
constexpr RoutineId kKnockDown{"KnockDown"};

SoundManager* Sound() {
  return SoundManager::instance;
}
}  // namespace

void PersonHitHandler::Awake() {
  SetActive(trafficCar, false);
}

void PersonHitHandler::Start() {
  if (walkingPerson) {
    walkingPersonMovement = walkingPerson->GetComponent<PathMover>();
    walk = walkingPerson->GetComponent<Animator>();
  }
  StartRoutine(kKnockDown, KnockDown());
}

Routine PersonHitHandler::KnockDown() {
  if (Sound()) Sound()->SetCutScene4(true);
  co_await WaitForSeconds(walkingDelay);

  if (walkingPersonMovement) walkingPersonMovement->StartMove();
  co_await WaitForSeconds(hitDelay);

  // With the defaults the hit falls 1 + 3 = 4 s in, and the scene is swapped at 10 s.
  if (walkingPersonMovement) walkingPersonMovement->Stop();
  if (Sound()) Sound()->PlayOuchSound();
  if (walk) walk->SetBool("Stumble", true);
  for (const Ref<Animation>& wheel : wheelAnims)
    if (wheel) wheel->Stop();
  co_await WaitForSeconds(6);

  SetActive(cutSceneCam, false);
  SetActive(pickingSpot, true);
  SetActive(realInjuredPerson, true);
  SetActive(walkingPerson, false);
  if (Sound()) Sound()->SetCutScene4(false);
  ShowLevelObjective();
  // Undoes the hiding done in Awake, now that the staged scene is over.
  SetActive(trafficCar, true);
}

}  // namespace mc
