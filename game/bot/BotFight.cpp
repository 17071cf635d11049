#include "game/bot/BotFight.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/bot/BotActions.h"
#include "game/bot/BotHands.h"
#include "game/bot/BotMath.h"
#include "game/bot/BotSenses.h"

namespace mc {

namespace {
// Metres: nearer than this the robot stands and shoots; farther, it walks towards the target
// (aiming for kCloseTo, so that the walk never stops short of the reach). The guns reach 60 m,
// but a crowded street hides a target long before that.
constexpr float kEngageWithin = 28.f;
constexpr float kCloseTo = 18.f;
// The auto-aim button reaches 45 m; it is pressed once the robot roughly faces the target, at
// most this often (each press that finds nothing shows a warning).
constexpr float kAutoAimWithin = 40.f;
constexpr float kAutoAimFacing = 30.f;  // degrees
constexpr double kAutoAimEvery = 1.5;
// A rocket is launched at a target within this range whenever the button is ready.
constexpr float kRocketWithin = 45.f;
constexpr double kRocketEvery = 0.5;
constexpr double kFlyTapEvery = 1.0;
// The fire button is held while the robot faces the target within this many degrees.
constexpr float kFireFacing = 12.f;
}  // namespace

BotFight::BotFight(const BotCommand& command, const BotSenses& senses, BotHands& hands)
    : command_(command), senses_(senses), hands_(hands), since_(Time::unscaledTime) {}

BotFight::~BotFight() {
  hands_.LetGo();
}

void BotFight::Rest() {
  hands_.Stick(Vector2{0.f});
  hands_.Look(Vector2{0.f});
  hands_.Hold(senses_.controls.fire, false);
}

void BotFight::TapAtMostEvery(const std::vector<std::string>& ops, double& lastTap, double every) {
  if (Time::time - lastTap < every) return;
  if (hands_.Tap(ops)) lastTap = Time::time;
}

BotTask::Status BotFight::Step() {
  if (senses_.levelOver && senses_.levelOver()) {
    hands_.LetGo();
    note_ = "the level ended";
    return Status::Done;
  }
  if (Time::unscaledTime - since_ >= command_.seconds - 1e-6) {
    hands_.LetGo();
    return Status::Done;
  }
  std::optional<BotBody> body = senses_.body ? senses_.body() : std::nullopt;
  if (!body || !body->answers) {
    hands_.LetGo();
    return Status::Running;
  }
  GameObject* target = command_.target.Find(body->position);
  if (!target) {
    Rest();
    return Status::Running;
  }
  if (body->mode == BotBody::Mode::Car)
    return Fail("holdfire at a target needs the robot, and the player is in the car");
  if (body->mode == BotBody::Mode::Flying) {
    // The guns fight on foot here: down first.
    Rest();
    TapAtMostEvery(senses_.controls.fly, flyTappedAt_, kFlyTapEvery);
    return Status::Running;
  }
  const float distance = bot::HorizontalDistance(body->position, target->transform().position());
  if (distance > kEngageWithin) {
    hands_.Hold(senses_.controls.fire, false);
    walk_.Step(*body, target->transform().position(), kCloseTo, hands_);
    return Status::Running;
  }
  // A level without guns (a rescue) has no fire button to fight with.
  if (!Engage(*body, target, distance) && !fired_)
    return Fail("no fire button to fight with: " + hands_.missed());
  return Status::Running;
}

bool BotFight::Engage(const BotBody& body, GameObject* target, float distance) {
  float error = 0.f;
  TurnTowards(body, target->transform().position(), senses_, hands_, error);
  const bool facing = std::fabs(error) <= kFireFacing;
  // Reaching for a button that is not there notes why, for the failure line.
  if (!hands_.Hold(senses_.controls.fire, true)) return false;
  if (!facing) hands_.Hold(senses_.controls.fire, false);
  fired_ = fired_ || facing;
  if (distance <= kAutoAimWithin && std::fabs(error) <= kAutoAimFacing &&
      !senses_.controls.autoAim.empty())
    TapAtMostEvery({senses_.controls.autoAim}, aimedAt_, kAutoAimEvery);
  if (distance <= kRocketWithin && !senses_.controls.rocket.empty() &&
      BotHands::OnScreen(senses_.controls.rocket))
    TapAtMostEvery({senses_.controls.rocket}, launchedAt_, kRocketEvery);
  return true;
}

}  // namespace mc
