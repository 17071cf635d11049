#include "engine/ui/PressedLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace mc {

void PressedLook::LateUpdate() {
  const Button* b = GetComponent<Button>();
  const bool held = b && b->pressed() && b->interactable;
  if (held != sunk_) Sink(held);
}

void PressedLook::OnDisable() {
  if (sunk_) Sink(false);
}

void PressedLook::Sink(bool down) {
  sunk_ = down;
  if (down) {
    // The contents as they are now: a child added later is left where its builder put it.
    moved_.clear();
    for (const auto& child : gameObject()->children())
      if (auto* rt = child->GetComponent<RectTransform>()) moved_.emplace_back(rt);
  }
  const float dy = down ? -sink : sink;
  for (const auto& rt : moved_)
    if (rt) rt->anchoredPosition.y += dy;
  if (!down) moved_.clear();
}

}  // namespace mc
