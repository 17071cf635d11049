#pragma once
// The play-through bot's commands (BotCommand.h) as the scenario runner's added set: lines
// read into BotCommands, each run as its task (BotTask) with the senses the game fills in and
// the bot's own hands; and the lowest the health bar has shown while a script with bot
// commands runs (for their report).
//
//   runner.AddCommands(std::make_shared<BotScriptCommands>(GameBotSenses()));
#include <memory>
#include <optional>
#include <string>

#include "engine/harness/ScriptCommands.h"
#include "game/bot/BotHands.h"
#include "game/bot/BotSenses.h"

namespace mc {

class BotScriptCommands : public ScriptCommandSet {
 public:
  explicit BotScriptCommands(BotSenses senses);
  BotScriptCommands(const BotScriptCommands&) = delete;
  BotScriptCommands& operator=(const BotScriptCommands&) = delete;

  bool Takes(const std::string& verb) const override;
  std::shared_ptr<const ScriptCommand> Parse(const std::string& line, std::string& error) override;
  void BeforeFrame() override;
  void Abandon() override { hands_.LetGo(); }

 private:
  BotSenses senses_;
  BotHands hands_;
  bool watchesHealth_ = false;
  std::optional<float> lowestHealth_;
};

}  // namespace mc
