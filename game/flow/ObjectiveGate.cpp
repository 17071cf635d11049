/*
 * Decides whether an objective opens now, keeping only the latest text requested during a cut
 * scene and repeating the same-text check on release.
 */
#include "game/flow/ObjectiveGate.h"

namespace mc {

bool ObjectiveGate::Request(const std::string& text, bool cutSceneRunning) {
  if (cutSceneRunning) {
    held_ = text;
    return false;
  }
  if (lastOpened_ == text) return false;
  lastOpened_ = text;
  return true;
}

std::optional<std::string> ObjectiveGate::Release() {
  if (!held_) return std::nullopt;
  std::string text = std::move(*held_);
  held_.reset();
  if (!Request(text, false)) return std::nullopt;
  return text;
}

}  // namespace mc
