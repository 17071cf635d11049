/*
 * Polls one condition per frame, either the health bar or a named object's state or text, until it
 * holds or time runs out. Holds also describes what it found, and Step puts that description in
 * the failure message.
 */
#include "game/bot/BotWait.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/harness/TargetFinder.h"
#include "engine/ui/Text.h"
#include "game/bot/BotSenses.h"

namespace mc {

BotWait::BotWait(const BotCommand& command, const BotSenses& senses)
    : command_(command), senses_(senses), since_(Time::unscaledTime) {}

bool BotWait::Holds(std::string& seen) const {
  if (command_.verb == BotCommand::Verb::UntilHealthBelow) {
    std::optional<float> health = senses_.health ? senses_.health() : std::nullopt;
    if (!health) {
      seen = "no health bar shown";
      return false;
    }
    char s[48];
    std::snprintf(s, sizeof s, "the health bar at %.2f", *health);
    seen = s;
    // Strictly below: a bar at exactly the limit keeps waiting.
    return *health < command_.health;
  }
  const std::string& name = command_.target.text();
  GameObject* o = FindTarget(name, true);
  if (!o) {
    seen = "no object '" + name + "'";
    // An object that does not exist counts as inactive, so waiting for one to go also succeeds
    // once it is destroyed.
    return command_.verb == BotCommand::Verb::UntilInactive;
  }
  const bool active = o->activeInHierarchy();
  seen = "'" + o->path() + "' " + (active ? "active" : "inactive");
  switch (command_.verb) {
    case BotCommand::Verb::UntilActive:
      return active;
    case BotCommand::Verb::UntilInactive:
      return !active;
    case BotCommand::Verb::UntilText: {
      auto* t = o->GetComponentInChildren<Text>(true);
      if (!t) {
        seen = "no text at '" + o->path() + "'";
        return false;
      }
      seen = "\"" + t->text + "\"";
      return t->text == command_.text;
    }
    default:
      return false;
  }
}

BotTask::Status BotWait::Step() {
  std::string seen;
  if (Holds(seen)) return Status::Done;
  // The condition is tested first, so a limit of 0 s still gets one look, and a condition met on
  // the last frame succeeds.
  if (Time::unscaledTime - since_ >= command_.seconds - 1e-6) {
    char s[48];
    std::snprintf(s, sizeof s, "not so after %g s: found ", command_.seconds);
    return Fail(s + seen);
  }
  return Status::Running;
}

}  // namespace mc
