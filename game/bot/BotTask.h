#pragma once
// One running bot command: stepped once before every frame until it is done or fails.
#include <memory>

#include "engine/harness/ScriptCommands.h"

namespace mc {

struct BotCommand;
struct BotSenses;
class BotHands;

class BotTask : public ScriptTask {};

// The task of a parsed command; `senses` and `hands` outlive it.
std::unique_ptr<BotTask> MakeBotTask(const BotCommand& command, const BotSenses& senses,
                                     BotHands& hands);

}  // namespace mc
