/*
 * Picks the task class that carries out a parsed command and hands the new task to the caller. The
 * waiting verbs share one class, which tells them apart by the command's verb, and they get no
 * hands because they press nothing.
 */
#include "engine/harness/BotTask.h"

#include "engine/harness/BotActions.h"
#include "engine/harness/BotCommand.h"
#include "engine/harness/BotFight.h"
#include "engine/harness/BotMove.h"
#include "engine/harness/BotWait.h"

namespace mc {

std::unique_ptr<BotTask> MakeBotTask(const BotCommand& c, const BotSenses& senses,
                                     BotHands& hands) {
  using V = BotCommand::Verb;
  switch (c.verb) {
    case V::WalkTo:
    case V::FlyTo:
      return std::make_unique<BotMove>(c, senses, hands);
    case V::Face:
      return std::make_unique<BotFace>(c, senses, hands);
    case V::HoldFire:
      // The same verb makes two different tasks: only an aimed one becomes a fight.
      if (c.aimed) return std::make_unique<BotFight>(c, senses, hands);
      return std::make_unique<BotHoldFire>(c, senses, hands);
    case V::UntilActive:
    case V::UntilInactive:
    case V::UntilText:
    case V::UntilHealthBelow:
      return std::make_unique<BotWait>(c, senses);
    case V::Report:
      return std::make_unique<BotReport>(senses);
  }
  // A verb without a case above ends up here, so callers must be ready for null.
  return nullptr;
}

}  // namespace mc
