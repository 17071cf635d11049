#pragma once
// When the level's objective dialog opens. Both the level set-up and a mission's script ask for
// it; it never opens over a cut scene (it is held until the scene ends, so the player sees the
// story) and never with the same text twice in a row (one OK is enough).
#include <optional>
#include <string>

namespace mc {

class ObjectiveGate {
 public:
  // Whether `text` opens now. While a cut scene runs it is held for `Release`.
  bool Request(const std::string& text, bool cutSceneRunning);
  // The cut scene has ended: the held objective, if it should open now.
  std::optional<std::string> Release();

 private:
  std::optional<std::string> held_;
  std::optional<std::string> lastOpened_;
};

}  // namespace mc
