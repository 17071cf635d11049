/*
 * Brings the player's body to a command's target, frame by frame, until it arrives, the target
 * vanishes, the game keeps the controls or time runs out. Step reads the body, looks the target up
 * again and passes both to Walk or Fly, which choose a pilot by the body's current mode and let it
 * work the hands. The deadline runs on unscaled time, the tap spacing and the wait without control
 * on game time.
 */
#include "game/bot/BotMove.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/bot/BotHands.h"
#include "game/bot/BotMath.h"
#include "game/bot/BotSenses.h"
#include "game/bot/BotSurvey.h"

namespace mc {

namespace {
constexpr float kWalkReach = 1.f;    // metres: there, on foot
constexpr float kFlyReach = 2.f;     // over the target, ready to land
constexpr float kCarReach = 3.f;     // through the target, in the car
constexpr float kHover = 1.2f;       // metres over the target the robot lands from
constexpr double kTapEvery = 1.0;    // seconds between taps on the fly button
constexpr double kTakenAfter = 1.0;  // seconds without control that end a move
}  // namespace

BotMove::BotMove(const BotCommand& command, const BotSenses& senses, BotHands& hands)
    : command_(command), senses_(senses), hands_(hands), since_(Time::unscaledTime) {}

// Only a tap that found its button starts the one-second wait; a missed one is retried on the next
// call. The same button takes off and lands, so tapping every frame could undo the change under
// way.
void BotMove::TapFly() {
  if (tappedAt_ >= 0.0 && Time::time - tappedAt_ < kTapEvery) return;
  if (hands_.Tap(senses_.controls.fly)) tappedAt_ = Time::time;
}

std::string BotMove::Seen(const BotBody* body) const {
  std::string s = doing_;
  if (body) {
    s += " at " + bot::Where(body->position);
    if (seenTarget_) {
      char d[48];
      std::snprintf(d, sizeof d, ", %.1f m from ", math::Distance(body->position, lastGoal_));
      s += d + command_.target.text() + " at " + bot::Where(lastGoal_);
    }
  }
  if (!seenTarget_) s += "; " + command_.target.text() + " is not to be seen";
  if (!hands_.missed().empty()) s += "; " + hands_.missed();
  return s;
}

BotTask::Status BotMove::Step() {
  std::optional<BotBody> body = senses_.body ? senses_.body() : std::nullopt;
  // Checked before the body and the target, so a level that never loads still ends the command.
  if (Time::unscaledTime - since_ > command_.seconds + 1e-6) {
    hands_.LetGo();
    char t[32];
    std::snprintf(t, sizeof t, "%g s", command_.seconds);
    return Fail("not there after " + std::string(t) + ": " + Seen(body ? &*body : nullptr));
  }
  if (!body) {
    doing_ = "waiting for the level (nothing under the player's control)";
    return Status::Running;
  }
  GameObject* target = command_.target.Find(body->position);
  if (!target) {
    // Gone after being seen counts as success; a target not seen yet may still appear, so it is
    // waited for.
    if (seenTarget_) {
      // The game took it away: a ring flown through, a light reached, the last enemy down.
      hands_.LetGo();
      note_ = command_.target.text() + " went away";
      return Status::Done;
    }
    doing_ = "waiting";
    return Status::Running;
  }
  seenTarget_ = true;
  lastGoal_ = target->transform().position();
  if (!body->answers) {
    // The game has taken the controls (a destination reached): the move is over once that
    // lasts, not at a moment's hitch.
    hands_.LetGo();
    if (deafSince_ < 0.0) deafSince_ = Time::time;
    doing_ = "standing, the controls taken away";
    if (Time::time - deafSince_ < kTakenAfter) return Status::Running;
    note_ = "the game took the controls";
    return Status::Done;
  }
  // One frame with control restarts the count: two spells of 0.6 s without it do not add up to the
  // 1 s that ends the move.
  deafSince_ = -1.0;
  return command_.verb == BotCommand::Verb::WalkTo ? Walk(*body, lastGoal_) : Fly(*body, lastGoal_);
}

BotTask::Status BotMove::Walk(const BotBody& body, const Vector3& goal) {
  if (body.mode == BotBody::Mode::Car)
    return Fail("walkto needs the robot, and the player is in the car");
  if (body.mode == BotBody::Mode::Flying) {
    doing_ = "landing to walk";
    hands_.Stick(Vector2{0.f});
    hands_.Look(Vector2{0.f});
    TapFly();
    return Status::Running;
  }
  doing_ = walk_.State();
  const float reach = command_.within > 0.f ? command_.within : kWalkReach;
  if (!walk_.Step(body, goal, reach, hands_)) return Status::Running;
  hands_.LetGo();
  return Status::Done;
}

BotTask::Status BotMove::Fly(const BotBody& body, const Vector3& goal) {
  if (body.mode == BotBody::Mode::Car) {
    doing_ = car_.State();
    const float reach = command_.within > 0.f ? command_.within : kCarReach;
    // The survey tells a goal on a surface, which the car must settle on, from one in the air,
    // which it only has to reach.
    if (!car_.Step(body, goal, reach, BotSurvey::OnTheGround(goal), senses_.controls, hands_))
      return Status::Running;
    hands_.LetGo();
    return Status::Done;
  }
  const float reach = command_.within > 0.f ? command_.within : kFlyReach;
  if (body.mode == BotBody::Mode::Walking) {
    // Comes before the distance test, so falling past the goal within reach does not count as
    // having arrived.
    if (body.airborne) {
      doing_ = flew_ ? "coming down" : "in the air";
      hands_.Stick(Vector2{0.f});
      return Status::Running;
    }
    if (bot::HorizontalDistance(body.position, goal) <= reach) {
      hands_.LetGo();
      return Status::Done;
    }
    if (flew_) {
      // Landed short of it: the last metres on foot.
      doing_ = "landed, " + walk_.State();
      if (!walk_.Step(body, goal, reach, hands_)) return Status::Running;
      hands_.LetGo();
      return Status::Done;
    }
    doing_ = "taking off";
    hands_.Stick(Vector2{0.f});
    TapFly();
    return Status::Running;
  }
  // Kept for the rest of the move: a landing short of the goal is then finished on foot instead of
  // with another take-off.
  flew_ = true;
  doing_ = flight_.State();
  // With a hover of 1.2 m the pilot reports OverGoal only 0.2 to 3.5 m above the goal and almost
  // still. The tap merely begins the landing; Done comes from the Walking branch once the robot
  // stands.
  if (flight_.Step(body, goal, reach, kHover, hands_) == FlightPilot::Result::OverGoal) {
    doing_ = "landing";
    TapFly();
  }
  return Status::Running;
}

}  // namespace mc
