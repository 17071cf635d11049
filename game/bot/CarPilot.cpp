#include "game/bot/CarPilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "game/bot/BotHands.h"
#include "game/bot/BotMath.h"
#include "game/bot/BotSenses.h"
#include "game/bot/BotSurvey.h"

namespace mc {

namespace {
constexpr float kNear = 45.f;      // metres from the goal where the car comes to its height
constexpr float kClearance = 8.f;  // metres over the top of anything on the way
constexpr float kClimbSlope = 0.5f;
constexpr double kSurveyEvery = 0.5;
constexpr float kAimedHeading = 1.f;  // degrees off the goal the car still turns for
constexpr float kPushWithin = 15.f;   // degrees off the goal it still flies on
constexpr float kTopSpeed = 26.f;     // m/s the bot flies at
constexpr float kLook = 1.2f;         // seconds ahead its height is judged at
constexpr float kHeightSlack = 0.8f;  // metres off that leave the lift where it is
constexpr float kLiftClimb = 0.85f;   // the slider's climbing and sinking positions
constexpr float kLiftSink = 0.2f;
constexpr float kLiftRate = 0.9f;    // slider travel a second under the finger
constexpr float kLandFrom = 5.f;     // metres over a goal on the ground the car stops at
constexpr float kSettled = 1.5f;     // m/s over the ground still enough to let the car down
constexpr double kSettledFor = 0.5;  // seconds without sinking that make a landing
}  // namespace

void CarPilot::MoveLift(const BotControls& c, BotHands& hands, float wanted) {
  float shown = 0.f;
  if (!hands.SliderValue(c.carLift, shown)) return;
  const double now = Time::time;
  const float dt = liftMovedAt_ < 0.0 ? 0.f : static_cast<float>(now - liftMovedAt_);
  liftMovedAt_ = now;
  const float next = math::MoveTowards(shown, wanted, kLiftRate * dt);
  if (next != shown) hands.Slide(c.carLift, next);
  lift_ = next;
}

bool CarPilot::Step(const BotBody& body, const Vector3& target, float reach, bool land,
                    const BotControls& c, BotHands& hands) {
  const Vector3 here = body.position;
  auto letGoPad = [&] {
    for (const std::string* op : {&c.carForward, &c.carLeft, &c.carRight}) hands.Hold(*op, false);
  };
  if (!land && math::Distance(here, target) <= reach) {
    letGoPad();
    return true;
  }
  // A landing is flown to a point over the goal, then the lift lets the car down.
  const Vector3 goal = land ? target + Vector3{0.f, kLandFrom, 0.f} : target;
  const float distance = bot::HorizontalDistance(here, goal);
  if (land && distance <= reach && bot::HorizontalSpeed(body.velocity) < kSettled) {
    letGoPad();
    wantedHeight_ = target.y;
    MoveLift(c, hands, kLiftSink);
    if (std::fabs(body.velocity.y) > kSettled * 0.1f || lift_ > kLiftSink + 1e-3f) {
      settledSince_ = -1.0;
      return false;
    }
    if (settledSince_ < 0.0) settledSince_ = Time::time;
    return Time::time - settledSince_ >= kSettledFor;
  }
  settledSince_ = -1.0;
  if (surveyedAt_ < 0.0 || Time::time - surveyedAt_ >= kSurveyEvery) {
    clearHeight_ = BotSurvey{kClearance, kClimbSlope, 6.f, 4.f}.HeightToClear(body, goal);
    surveyedAt_ = Time::time;
  }

  // Turn onto the goal (right over it, there is nothing to turn to).
  const float error = math::DeltaAngle(body.yaw, bot::Bearing(here, goal));
  const bool over = distance <= reach;
  hands.Hold(c.carRight, !over && error > kAimedHeading);
  hands.Hold(c.carLeft, !over && error < -kAimedHeading);

  // Climb over the way, and come to the goal's height near it.
  wantedHeight_ = std::max(clearHeight_, goal.y);
  const float ahead = here.y + body.velocity.y * kLook;
  const float off = wantedHeight_ - ahead;
  float lift = lift_ < 0.f ? kLiftClimb : lift_;
  if (off > kHeightSlack) lift = kLiftClimb;
  if (off < -kHeightSlack) lift = kLiftSink;
  MoveLift(c, hands, lift);

  // On, while it faces the goal, slower as it nears it.
  const float speed = bot::HorizontalSpeed(body.velocity);
  const float wanted = distance < kNear ? std::min(kTopSpeed, 4.f + distance * 0.45f) : kTopSpeed;
  const bool high = here.y > wantedHeight_ - 6.f || distance < kNear;
  hands.Hold(c.carForward, !over && std::fabs(error) < kPushWithin && high && speed < wanted);
  return false;
}

std::string CarPilot::State() const {
  char line[128];
  std::snprintf(line, sizeof line, "flying the car (height wanted %.1f m, lift at %.2f)",
                wantedHeight_, lift_);
  return line;
}

}  // namespace mc
