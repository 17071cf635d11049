#pragma once
// until active|inactive|text|health: waits, frame after frame, for what the screen shows; fails
// with what it saw when its time runs out.
#include <string>

#include "game/bot/BotCommand.h"
#include "game/bot/BotTask.h"

namespace mc {

class BotWait : public BotTask {
 public:
  BotWait(const BotCommand& command, const BotSenses& senses);
  Status Step() override;

 private:
  // Whether it holds now; `seen` says what was found.
  bool Holds(std::string& seen) const;

  BotCommand command_;
  const BotSenses& senses_;
  double since_;
};

}  // namespace mc
