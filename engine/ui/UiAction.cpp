/*
 * Keeps named callbacks for a control to run in order and for tools to look up.
 */
#include "engine/ui/UiAction.h"

namespace mc {

void UiAction::Add(std::string op, std::function<void()> fn) {
  bindings_.push_back(UiBinding{std::move(op), {}, std::move(fn)});
}

void UiAction::Add(std::string op, std::string arg, std::function<void()> fn) {
  bindings_.push_back(UiBinding{std::move(op), std::move(arg), std::move(fn)});
}

void UiAction::Invoke() const {
  auto copy = bindings_;  // a binding may rebind the control
  for (auto& b : copy)
    if (b.fn) b.fn();
}

bool UiAction::Binds(const std::string& op, const std::string& arg) const {
  // An empty `arg` matches whatever the binding holds: asking for "LevelCardClicked" alone finds
  // one bound with "3".
  for (auto& b : bindings_)
    if (b.op == op && (arg.empty() || b.arg == arg)) return true;
  return false;
}

}  // namespace mc
