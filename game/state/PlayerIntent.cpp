#include "game/state/PlayerIntent.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/state/PlayerIntentBuilder.h"

namespace mc {

namespace {
// One world's intent and the step it was built for.
struct IntentOfWorld {
  PlayerIntent intent;
  std::optional<PlayerIntent> held;
  bool built = false;
  std::uint64_t frame = 0;
  double fixedTime = 0.0;
};

IntentOfWorld* OfWorld() {
  return World::exists() ? &World::current().Local<IntentOfWorld>() : nullptr;
}
}  // namespace

const PlayerIntent& PlayerIntent::Current() {
  static PlayerIntent none;
  IntentOfWorld* w = OfWorld();
  if (!w) return none = PlayerIntentBuilder::Build();
  if (w->held) return *w->held;
  // A step's readers share one intent; a new step or frame makes it again.
  if (!w->built || w->frame != Time::frameCount || w->fixedTime != Time::fixedTime) {
    w->intent = PlayerIntentBuilder::Build();
    w->built = true;
    w->frame = Time::frameCount;
    w->fixedTime = Time::fixedTime;
  }
  return w->intent;
}

void PlayerIntent::Hold(const PlayerIntent& intent) {
  if (IntentOfWorld* w = OfWorld()) w->held = intent;
}

void PlayerIntent::Release() {
  if (IntentOfWorld* w = OfWorld()) w->held.reset();
}

void PlayerIntent::ServeNamedAxes() {
  Input::SetAxisReader([](std::string_view name) -> std::optional<float> {
    const IntentOfWorld* w = OfWorld();
    // Read afresh, not from the step's intent: a script that sets an axis between frames reads
    // it back at once.
    auto move = [&] { return w && w->held ? w->held->move : PlayerIntentBuilder::Move(); };
    auto look = [&] { return w && w->held ? w->held->look : PlayerIntentBuilder::Look(); };
    if (name == "Horizontal") return move().x;
    if (name == "Vertical") return move().y;
    if (name == "Horizontal_Touch") return look().x;
    if (name == "Vertical_Touch") return look().y;
    return std::nullopt;
  });
}

}  // namespace mc
