#pragma once
// The bot commands that act in place: face a target, hold the fire button, report how the
// level goes.
#include <string>

#include "engine/core/Math.h"
#include "game/bot/BotCommand.h"
#include "game/bot/BotTask.h"

namespace mc {

struct BotBody;

// One frame of turning the body to `target`: the robot on the spot (the touch pad, with the
// stick barely pushed so that the robot turns rather than the camera orbiting it), the car on
// its direction pad. True once it faces it; `error` is the heading error in degrees.
bool TurnTowards(const BotBody& body, const Vector3& target, const BotSenses& senses,
                 BotHands& hands, float& error);

// Turns the robot (or the car) to face the target.
class BotFace : public BotTask {
 public:
  BotFace(const BotCommand& command, const BotSenses& senses, BotHands& hands);
  Status Step() override;

 private:
  BotCommand command_;
  const BotSenses& senses_;
  BotHands& hands_;
  double since_;
  float error_ = 0.f;
  bool seen_ = false;
};

// Holds the fire button down for its seconds, then lets go (holdfire at a target is a fight:
// BotFight).
class BotHoldFire : public BotTask {
 public:
  BotHoldFire(const BotCommand& command, const BotSenses& senses, BotHands& hands);
  ~BotHoldFire() override;
  Status Step() override;

 private:
  BotCommand command_;
  const BotSenses& senses_;
  BotHands& hands_;
  double since_;
};

// Logs the game time since the level began, the health bar and the lowest it has been: "report:
// 41.3 s of game time, health 86% (lowest 62%)".
class BotReport : public BotTask {
 public:
  explicit BotReport(const BotSenses& senses) : senses_(senses) {}
  Status Step() override;

 private:
  const BotSenses& senses_;
};

}  // namespace mc
