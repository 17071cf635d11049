#include "game/missions/FinalSpotHandler.h"

#include "engine/physics/Collider.h"
#include "game/hero/HeroCtrl.h"
#include "game/missions/PlayerVolume.h"

namespace mc {

namespace {
constexpr RoutineId kCompleteAfterArrival{"CompleteAfterArrival"};
}  // namespace

void FinalSpotHandler::OnTriggerEnter(Collider* other) {
  if (once || !IsPlayerCollider(other)) return;
  once = true;
  // The robot's tagged collider sits on the object that carries its controller.
  if (auto* hero = other->gameObject()->GetComponent<HeroCtrl>()) hero->SetEnabled(false);
  StartRoutine(kCompleteAfterArrival, CompleteAfterArrival());
}

Routine FinalSpotHandler::CompleteAfterArrival() {
  co_await WaitForSeconds(2);
  LevelCompleteHandler();
  HideChildModel(gameObject(), 1);
}

}  // namespace mc
