/*
 * Maps a parsed command's verb to the task that carries it out, giving each task only the senses
 * and hands it uses.
 */
#include "game/bot/BotTask.h"

#include "game/bot/BotActions.h"
#include "game/bot/BotCommand.h"
#include "game/bot/BotFight.h"
#include "game/bot/BotMove.h"
#include "game/bot/BotWait.h"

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
      // Both variants share one verb; the aimed flag alone decides between them.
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
  // Reached only by a verb value without a case above, so a new verb needs its own case.
  return nullptr;
}

}  // namespace mc
