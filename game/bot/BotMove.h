#pragma once
// walkto and flyto: the robot on foot or in the air, or the car, to a target. It takes off,
// lands and walks the last metres as a player would: a flight ends standing on the target, a
// walk in the air comes down first; the car flies through its target.
#include <string>

#include "engine/core/Math.h"
#include "game/bot/BotCommand.h"
#include "game/bot/BotTask.h"
#include "game/bot/CarPilot.h"
#include "game/bot/FlightPilot.h"
#include "game/bot/WalkPilot.h"

namespace mc {

struct BotBody;

class BotMove : public BotTask {
 public:
  BotMove(const BotCommand& command, const BotSenses& senses, BotHands& hands);
  Status Step() override;

 private:
  Status Walk(const BotBody& body, const Vector3& goal);
  Status Fly(const BotBody& body, const Vector3& goal);
  // A tap on the fly button, at most one a second while the body changes over.
  void TapFly();
  std::string Seen(const BotBody* body) const;

  BotCommand command_;
  const BotSenses& senses_;
  BotHands& hands_;
  double since_;
  bool seenTarget_ = false;
  bool flew_ = false;
  double tappedAt_ = -1.0;
  double deafSince_ = -1.0;
  Vector3 lastGoal_{0.f};
  std::string doing_ = "waiting for the level";
  WalkPilot walk_;
  FlightPilot flight_;
  CarPilot car_;
};

}  // namespace mc
