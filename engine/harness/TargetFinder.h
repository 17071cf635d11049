#pragma once
// Finds the object a scenario line names: an object name, a hierarchy path
// ("Canvas/MainMenu/Play"), "label:TEXT" (an active button showing TEXT) or "op:NAME" /
// "op:NAME:ARG" (the active button bound to that game operation).
#include <string>
#include <string_view>

namespace mc {

class GameObject;

// `includeInactive` lets names and paths match inactive objects (for "expect inactive");
// label and op targets always need an active, enabled control.
GameObject* FindTarget(std::string_view target, bool includeInactive);

}  // namespace mc
