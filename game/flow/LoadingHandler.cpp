#include "game/flow/LoadingHandler.h"

namespace mc {

namespace {
constexpr RoutineId kLoadIt{"LoadIt"};
}  // namespace

void LoadingHandler::Start() {
  StartRoutine(kLoadIt, LoadIt());
}

Routine LoadingHandler::LoadIt() {
  // A step of zero or less would never finish the fade.
  if (alphaDecreaseAmount <= 0.f) co_return;
  while (LoadingLayer && LoadingLayer->color.a > 0.f) {
    LoadingLayer->color.a -= alphaDecreaseAmount;
    co_await WaitForSeconds(0.05f);
  }
}

}  // namespace mc
