#pragma once
// holdfire SECONDS at TARGET: a fight, played the way a player fights. The robot walks along the
// streets to the target until it is within the guns' reach, turns to it on the touch pad and
// holds the fire button; the HUD's auto-aim button swings it onto the target now and then, and
// the rocket button is pressed whenever it is ready. "nearest Enemy" picks the next enemy as
// each one falls. The fight ends when its time is up or the level ends (won or lost); while the
// game has the controls (a battle's cut scene) or no target is to be seen, the bot waits.
#include <string>
#include <vector>

#include "game/bot/BotCommand.h"
#include "game/bot/BotTask.h"
#include "game/bot/WalkPilot.h"

namespace mc {

struct BotBody;
class GameObject;

class BotFight : public BotTask {
 public:
  BotFight(const BotCommand& command, const BotSenses& senses, BotHands& hands);
  ~BotFight() override;
  Status Step() override;

 private:
  // Stick and touch pad at rest, the fire button up.
  void Rest();
  // Turns to the target and fires; false if there is no fire button to press.
  bool Engage(const BotBody& body, GameObject* target, float distance);
  void TapAtMostEvery(const std::vector<std::string>& ops, double& lastTap, double every);

  BotCommand command_;
  const BotSenses& senses_;
  BotHands& hands_;
  double since_;
  double aimedAt_ = -1e9;
  double launchedAt_ = -1e9;
  double flyTappedAt_ = -1e9;
  bool fired_ = false;
  WalkPilot walk_;
};

}  // namespace mc
