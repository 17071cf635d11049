/*
 * Turns script lines into commands that can each start a bot task, and tracks the lowest health
 * seen. Commands and tasks refer to the senses and hands held by the set, so the set must outlive
 * them.
 */
#include "game/bot/BotScriptCommands.h"

#include <algorithm>

#include "game/bot/BotCommand.h"
#include "game/bot/BotTask.h"

namespace mc {

namespace {
class ParsedBotCommand : public ScriptCommand {
 public:
  ParsedBotCommand(BotCommand command, const BotSenses& senses, BotHands& hands)
      : command_(std::move(command)), senses_(senses), hands_(hands) {}
  std::string Describe() const override { return command_.Describe(); }
  // The report writes its own line.
  bool logsDone() const override { return command_.verb != BotCommand::Verb::Report; }
  std::unique_ptr<ScriptTask> Start() const override {
    return MakeBotTask(command_, senses_, hands_);
  }

 private:
  BotCommand command_;
  const BotSenses& senses_;
  BotHands& hands_;
};
}  // namespace

// The callback captures this, so it reads the current minimum whenever it is called; a copied or
// moved set would leave it pointing at the old object.
BotScriptCommands::BotScriptCommands(BotSenses senses) : senses_(std::move(senses)) {
  senses_.lowestHealth = [this] { return lowestHealth_; };
}

bool BotScriptCommands::Takes(const std::string& verb) const {
  return IsBotVerb(verb);
}

std::shared_ptr<const ScriptCommand> BotScriptCommands::Parse(const std::string& line,
                                                              std::string& error) {
  BotCommand command;
  if (!ParseBotCommand(line, command, error)) return nullptr;
  watchesHealth_ = true;
  return std::make_shared<ParsedBotCommand>(std::move(command), senses_, hands_);
}

// Idle until a first bot line has parsed. Readings of 0.8, 0.5 and 0.7 leave 0.5, and frames
// without a health bar change nothing.
void BotScriptCommands::BeforeFrame() {
  if (!watchesHealth_ || !senses_.health) return;
  if (std::optional<float> h = senses_.health())
    lowestHealth_ = lowestHealth_ ? std::min(*lowestHealth_, *h) : *h;
}

}  // namespace mc
