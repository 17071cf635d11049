#pragma once
// The player's own keys: overrides of the default control scheme, kept in the stored setting
// "KeyBindings" as a JSON object such as {"fly": {"key": "X"}}, and the scheme in force, which
// is also the engine's binding table.
#include <string>
#include <string_view>
#include <vector>

#include "game/state/ControlScheme.h"

namespace mc {

class ControlSettings {
 public:
  static inline const std::string storedKey = "KeyBindings";

  // content/input/bindings.json, loaded once per run (ContentError when it is bad).
  static const ControlScheme& Defaults();
  // The scheme in force.
  static const ControlScheme& Current();
  // The defaults with the stored overrides, made the scheme and the table in force. A bad
  // override is left out with one warning; the others are kept.
  static void ApplyStored();
  // Changes an action's key (swapping or refusing as ControlScheme::Rebind does); a change is
  // stored and in force at once.
  static ControlScheme::Change Rebind(std::string_view id, Key key);
  static void ResetToDefaults();

  // What `scheme` changes against `defaults`, as stored ("{}" for nothing).
  static std::string OverridesText(const ControlScheme& scheme, const ControlScheme& defaults);
  // `defaults` with the overrides in `text`; each one left out adds a line to `warnings`.
  static ControlScheme WithOverrides(const ControlScheme& defaults, const std::string& text,
                                     std::vector<std::string>& warnings);
};

}  // namespace mc
