/*
 * Carries out the bot tasks that need no travel. Each Step reads the game through the senses,
 * works the controls through the hands and returns whether the task goes on, is done or has
 * failed. TurnTowards steers for one frame and must be called again until it returns true;
 * BotFight uses it as well. The timed tasks count unscaled time from their construction.
 */
#include "game/bot/BotActions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/bot/BotHands.h"
#include "game/bot/BotMath.h"
#include "game/bot/BotSenses.h"

namespace mc {

namespace {
constexpr float kFacing = 3.f;           // degrees off the target that count as facing it
constexpr float kTurnAtFullDrag = 15.f;  // degrees of error that drag the pad fully
constexpr float kCreep = 0.02f;          // the stick barely pushed: the robot turns, not the view
}  // namespace

bool TurnTowards(const BotBody& body, const Vector3& target, const BotSenses& senses,
                 BotHands& hands, float& error) {
  error = math::DeltaAngle(body.yaw, bot::Bearing(body.position, target));
  const bool facing = std::fabs(error) <= kFacing;
  if (body.mode == BotBody::Mode::Car) {
    // Both buttons are set on every call, so a change of side lets the other one go, and facing
    // the target releases both.
    hands.Hold(senses.controls.carRight, !facing && error > 0.f);
    hands.Hold(senses.controls.carLeft, !facing && error < 0.f);
  } else if (facing) {
    hands.Stick(Vector2{0.f});
    hands.Look(Vector2{0.f});
  } else {
    hands.Stick(Vector2{0.f, kCreep});
    // The drag shrinks with the error so that the turn eases off: 15 degrees or more drag the pad
    // fully, 7.5 drag it half way.
    hands.Look(Vector2{std::clamp(error / kTurnAtFullDrag, -1.f, 1.f), 0.f});
  }
  return facing;
}

BotFace::BotFace(const BotCommand& command, const BotSenses& senses, BotHands& hands)
    : command_(command), senses_(senses), hands_(hands), since_(Time::unscaledTime) {}

BotTask::Status BotFace::Step() {
  std::optional<BotBody> body = senses_.body ? senses_.body() : std::nullopt;
  // Tested before the body and the target, since either may stay missing and the task would then
  // run on without end. The message tells a target that was never found from one not faced in
  // time.
  if (Time::unscaledTime - since_ > command_.seconds + 1e-6) {
    hands_.LetGo();
    char s[96];
    std::snprintf(s, sizeof s, "still %.0f degrees off after %g s", error_, command_.seconds);
    return Fail(seen_ ? s : command_.target.text() + " is not to be seen");
  }
  if (!body) return Status::Running;
  GameObject* target = command_.target.Find(body->position);
  if (!target) return Status::Running;
  seen_ = true;
  if (body->mode == BotBody::Mode::Flying) {
    hands_.LetGo();
    return Fail("face needs the robot on foot or the car, and the robot is flying");
  }
  if (!TurnTowards(*body, target->transform().position(), senses_, hands_, error_))
    return Status::Running;
  hands_.LetGo();
  return Status::Done;
}

BotHoldFire::BotHoldFire(const BotCommand& command, const BotSenses& senses, BotHands& hands)
    : command_(command), senses_(senses), hands_(hands), since_(Time::unscaledTime) {}

// Lets the button go even when the task is dropped before its time is up. Nothing happens if it is
// not held.
BotHoldFire::~BotHoldFire() {
  hands_.Hold(senses_.controls.fire, false);
}

BotTask::Status BotHoldFire::Step() {
  // True only while the clock still shows the moment of construction, so a missing fire button
  // fails the task in that frame and is tolerated later.
  const bool first = Time::unscaledTime == since_;
  // The small tolerance keeps rounding in the clock from costing one more frame.
  if (Time::unscaledTime - since_ >= command_.seconds - 1e-6) {
    hands_.LetGo();
    return Status::Done;
  }
  // Held until the time is up; a button that goes away (the level ended) lets the finger go.
  if (!hands_.Hold(senses_.controls.fire, true) && first) return Fail("no fire button on screen");
  return Status::Running;
}

// Finishes in one step whatever the senses offer. Health is a fraction, so 0.86 prints as 86%, and
// the current value stands in when no lowest one is known.
BotTask::Status BotReport::Step() {
  std::optional<float> health = senses_.health ? senses_.health() : std::nullopt;
  std::optional<float> lowest = senses_.lowestHealth ? senses_.lowestHealth() : std::nullopt;
  char line[160];
  if (health)
    std::snprintf(line, sizeof line, "report: %.1f s of game time, health %.0f%% (lowest %.0f%%)",
                  Time::timeSinceLevelLoad, *health * 100.f, (lowest ? *lowest : *health) * 100.f);
  else
    std::snprintf(line, sizeof line, "report: %.1f s of game time, no health bar shown",
                  Time::timeSinceLevelLoad);
  Log::Info(line);
  return Status::Done;
}

}  // namespace mc
