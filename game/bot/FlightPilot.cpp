#include "game/bot/FlightPilot.h"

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
constexpr float kClimbSlope = 0.84f;    // tan 40 degrees: a climb the robot keeps up easily
constexpr float kGlideSlope = 0.84f;    // and the glide down to the goal
constexpr float kClearance = 3.f;       // metres over the top of anything on the way
constexpr float kGoalGround = 3.f;      // what stands this close to the goal is its ground
constexpr float kLevelOffBefore = 3.f;  // metres of level flight before the goal
constexpr double kSurveyEvery = 0.5;    // seconds between looks along the way
constexpr float kResurveyAfter = 4.f;   // or metres flown
constexpr float kLookAhead = 6.f;       // metres ahead the height is aimed for
constexpr float kSteepest = 80.f;       // degrees up or down the bot asks the way to go
constexpr float kLookUpLimit = 48.f;    // camera pitch it asks for, inside the camera's range
constexpr float kLookDownLimit = 58.f;
constexpr float kPitchAtFullDrag = 8.f;  // degrees of pitch error that drag the pad fully
constexpr float kTurnAtFullDrag = 10.f;  // degrees of heading error that drag the pad fully
constexpr float kHeightTolerance = 1.f;  // metres off the wanted height that count as there
constexpr float kHighestDrop = 3.5f;     // metres over the goal the robot may land from
constexpr float kStillSpeed = 1.f;       // m/s: still enough to land
constexpr float kOverGoal = 1.f;         // metres from the goal that count as over it
constexpr float kSideChange = 20.f;      // degrees better a line must be to fly it reversed

}  // namespace

void FlightPilot::LearnCoasting(const BotBody& body, bool pushing) {
  const float speed = glm::length(body.velocity);
  const double now = Time::time;
  if (!pushing && !pushedLast_ && lastAt_ >= 0.0 && now > lastAt_ && lastSpeed_ > 1.f &&
      speed < lastSpeed_) {
    float rate = (lastSpeed_ - speed) / (static_cast<float>(now - lastAt_) * lastSpeed_);
    coastRate_ = std::clamp(coastRate_ + (rate - coastRate_) * 0.2f, 0.3f, 5.f);
  }
  pushedLast_ = pushing;
  lastSpeed_ = speed;
  lastAt_ = now;
}

FlightPilot::Result FlightPilot::Step(const BotBody& body, const Vector3& goal, float reach,
                                      float hover, BotHands& hands) {
  const Vector3 here = body.position;
  const float distance = bot::HorizontalDistance(here, goal);
  if (surveyedAt_ < 0.0 || Time::time - surveyedAt_ >= kSurveyEvery ||
      bot::HorizontalDistance(here, surveyedFrom_) > kResurveyAfter) {
    clearHeight_ = BotSurvey{kClearance, kClimbSlope, kGoalGround}.HeightToClear(body, goal);
    surveyedAt_ = Time::time;
    surveyedFrom_ = here;
  }
  const float hoverY = goal.y + hover;
  const float coast = bot::HorizontalSpeed(body.velocity) / coastRate_;
  // The height wanted at a distance from the goal: over everything on the way, never under the
  // hover point, and down a glide that levels off just before the goal.
  auto wantedAt = [&](float d) {
    float glide = hoverY + std::max(0.f, d - coast - kLevelOffBefore) * kGlideSlope;
    return std::max({clearHeight_, hoverY, std::min(here.y, glide)});
  };
  const float cameraPitch = glm::degrees(std::asin(std::clamp(body.viewForward.y, -1.f, 1.f)));

  // Low enough over the goal to drop onto it, high enough not to touch down flying.
  const float over = here.y - goal.y;
  const bool landable = over > hover - kHeightTolerance && over < kHighestDrop;
  const bool overGoal = distance <= reach && landable;
  const bool heightOff = distance <= coast + reach
                             ? !landable
                             : std::fabs(wantedAt(distance) - here.y) > kHeightTolerance;
  const bool push = !overGoal && (distance > coast + 0.3f || heightOff);
  LearnCoasting(body, push);
  if (!push) {
    hands.Stick(Vector2{0.f});
    // The view stays where the way on needs it.
    hands.Look(
        Vector2{0.f, std::clamp((pitchWanted_ - cameraPitch) / kPitchAtFullDrag, -1.f, 1.f)});
    return overGoal && glm::length(body.velocity) < kStillSpeed ? Result::OverGoal : Result::Flying;
  }

  // Up or down: aim for the height wanted a little way ahead.
  const float ahead = std::clamp(distance, 1.5f, kLookAhead);
  const float climb = std::clamp(
      glm::degrees(std::atan2(wantedAt(std::max(0.f, distance - ahead)) - here.y, ahead)),
      -kSteepest, kSteepest);
  wantedClimb_ = climb;
  // Right over the goal the way on is kept: it would flip at every step past it.
  Vector3 way = way_;
  if (distance > kOverGoal || glm::length(way) < 0.5f) {
    way = distance > 1e-3f ? Vector3{goal.x - here.x, 0.f, goal.z - here.z} / distance
                           : bot::ForwardOf(body.yaw);
    way_ = way;
  }
  const float c = glm::radians(climb);
  const Vector3 wanted = way * std::cos(c) + Vector3{0.f, std::sin(c), 0.f};

  // The stick moves the robot along its right and the camera's forward: the nearest it can
  // come to the wanted way (least squares on those two).
  const Vector3 right = bot::RightOf(body.yaw);
  const Vector3 view = glm::normalize(body.viewForward);
  const float cross = glm::dot(right, view);
  const float r = glm::dot(right, wanted), f = glm::dot(view, wanted);
  const float det = std::max(1e-3f, 1.f - cross * cross);
  Vector2 stick{(r - cross * f) / det, (f - cross * r) / det};
  if (float len = glm::length(stick); len > 1e-4f) stick /= len;
  hands.Stick(stick);

  // The camera's pitch lines its forward up with the way, or with the way reversed (flown
  // backwards), whichever the camera's range fits better.
  Vector3 flat{view.x, 0.f, view.z};
  flat = glm::length(flat) > 1e-3f ? glm::normalize(flat) : bot::ForwardOf(body.yaw);
  // The side it flies on (forward or backwards) changes only for a clearly better line, or the
  // camera would swing between the two and the robot go nowhere.
  const float ideal = glm::degrees(std::atan2(wanted.y, glm::dot(wanted, flat)));
  const float ahead2 = std::clamp(ideal, -kLookDownLimit, kLookUpLimit);
  const float reversed = ideal > 0.f ? ideal - 180.f : ideal + 180.f;
  const float behind = std::clamp(reversed, -kLookDownLimit, kLookUpLimit);
  const float missAhead = std::fabs(ideal - ahead2), missBehind = std::fabs(reversed - behind);
  if (backwards_ ? missAhead + kSideChange < missBehind : missBehind + kSideChange < missAhead)
    backwards_ = !backwards_;
  pitchWanted_ = backwards_ ? behind : ahead2;
  const float heading = math::DeltaAngle(body.yaw, bot::Bearing(here, goal));
  hands.Look(Vector2{distance > reach ? std::clamp(heading / kTurnAtFullDrag, -1.f, 1.f) : 0.f,
                     std::clamp((pitchWanted_ - cameraPitch) / kPitchAtFullDrag, -1.f, 1.f)});
  return Result::Flying;
}

std::string FlightPilot::State() const {
  char line[128];
  std::snprintf(line, sizeof line, "flying (clearing %.1f m, climbing at %.0f degrees)",
                clearHeight_, wantedClimb_);
  return line;
}

}  // namespace mc
