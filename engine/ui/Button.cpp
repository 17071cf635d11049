/*
 * Turns pointer events into press, release and click actions and picks the tint for the current
 * state. PointerDown sets pressed_; PointerUp or OnDisable clears it, so a press gets one release
 * however it ends. Enabled buttons sit in the world's live list, which live() hands out as a copy.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace mc {

std::vector<Button*> Button::live() {
  return World::exists() ? World::current().Live<Button>().Items() : std::vector<Button*>{};
}

void Button::OnEnable() {
  world().Live<Button>().Add(this, live_);
}

void Button::PointerDown() {
  if (!interactable || !isActiveAndEnabled() || pressed_) return;
  pressed_ = true;
  onPress.Invoke();
}

// The release fires even if the button stopped being interactable while held. The click also needs
// it to be usable still, after onRelease has run.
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

Color Button::tint() const {
  if (!interactable) return colors.disabledColor;
  if (pressed_) return colors.pressedColor;
  if (hovered_) return colors.highlightedColor;
  return colors.normalColor;
}

Image* Button::graphic() const {
  if (Image* i = targetGraphic.get()) return i;
  return gameObject()->GetComponent<Image>();
}

void Button::OnDisable() {
  live_.Leave();
  hovered_ = false;
  // A held button that disappears is released, so nothing stays pressed forever.
  if (pressed_) {
    // Cleared before the action runs, so a later PointerUp finds nothing held and releases nothing
    // twice.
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
