#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace mc {

void Button::PointerDown() {
  if (!interactable || !isActiveAndEnabled() || pressed_) return;
  pressed_ = true;
  onPress.Invoke();
}

void Button::PointerUp(bool inside) {
  if (!pressed_) return;
  pressed_ = false;
  onRelease.Invoke();
  if (inside && interactable && isActiveAndEnabled()) onClick.Invoke();
}

void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  PointerDown();
  PointerUp(true);
}

void Button::OnDisable() {
  // A held button that disappears is released, so nothing stays pressed forever.
  if (pressed_) {
    pressed_ = false;
    onRelease.Invoke();
  }
}

std::string Button::label() const {
  if (auto* t = gameObject()->GetComponentInChildren<Text>(true)) return t->text;
  return {};
}

bool Button::Binds(const std::string& op, const std::string& arg) const {
  return onClick.Binds(op, arg) || onPress.Binds(op, arg) || onRelease.Binds(op, arg);
}

}  // namespace mc
