#pragma once
// One running bot command: stepped once before every frame until it is done or fails.
#include <memory>
#include <string>

namespace mc {

struct BotCommand;
struct BotSenses;
class BotHands;

class BotTask {
 public:
  enum class Status { Running, Done, Failed };
  virtual ~BotTask() = default;

  // Decides this frame's input. A task started at `since` (unscaled seconds) that runs out of
  // time fails.
  virtual Status Step() = 0;
  // Why it failed: what was expected and what the bot saw.
  const std::string& failure() const { return failure_; }
  // How it ended, when it ended other than plainly (the target went away).
  const std::string& note() const { return note_; }

 protected:
  Status Fail(std::string why) {
    failure_ = std::move(why);
    return Status::Failed;
  }
  std::string failure_;
  std::string note_;
};

// The task of a parsed command; `senses` and `hands` outlive it.
std::unique_ptr<BotTask> MakeBotTask(const BotCommand& command, const BotSenses& senses,
                                     BotHands& hands);

}  // namespace mc
