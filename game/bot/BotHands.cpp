/*
 * Works the game's controls for the bot, through input axes for the stick and the touch pad and
 * through the UI's own buttons and sliders for the rest. Tap and Hold look up a live button by its
 * op and leave the reason in missed_ when none can be pressed. What is off centre or held down is
 * remembered, so that LetGo can undo it, at the latest on destruction.
 */
#include "game/bot/BotHands.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/harness/TargetFinder.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace mc {

namespace {
// The axes of the joystick and of the touch pad (their defaults).
constexpr const char* kStickH = "Horizontal";
constexpr const char* kStickV = "Vertical";
constexpr const char* kLookH = "Horizontal_Touch";
constexpr const char* kLookV = "Vertical_Touch";
}  // namespace

BotHands::~BotHands() {
  LetGo();
}

void BotHands::Stick(Vector2 d) {
  d = glm::clamp(d, Vector2{-1.f}, Vector2{1.f});
  // Clamping each axis still allows a diagonal longer than 1, so (1, 1) is scaled to about (0.71,
  // 0.71).
  if (float len = glm::length(d); len > 1.f) d /= len;
  stick_ = d;
  // Like a gamepad's left stick: the game shows it on the on-screen joystick and a finger on
  // the joystick wins over it.
  Input::SetAxis(kStickH, d.x);
  Input::SetAxis(kStickV, d.y);
}

void BotHands::Look(Vector2 drag) {
  drag = glm::clamp(drag, Vector2{-1.f}, Vector2{1.f});
  Input::SetAxis(kLookH, drag.x);
  Input::SetAxis(kLookV, drag.y);
  looked_ = drag != Vector2{0.f};
}

Button* BotHands::FindButton(const std::string& op) {
  // Several buttons may bind the same op; the first one that can be pressed and reached wins.
  for (Button* b : Button::live())
    if (b->interactable && b->Binds(op) && EventSystem::Reachable(b)) return b;
  return nullptr;
}

Slider* BotHands::FindSlider(const std::string& op) {
  GameObject* o = FindTarget("op:" + op, false);
  Slider* s = o ? o->GetComponent<Slider>() : nullptr;
  return s && s->interactable ? s : nullptr;
}

// Meant for use after FindButton has found nothing. The first live button bound to one of the ops
// explains the failure, as disabled or covered; the ops are listed only when no button binds them.
std::string BotHands::Missing(const std::vector<std::string>& ops) {
  std::string names;
  for (const std::string& op : ops) {
    for (Button* b : Button::live()) {
      if (!b->Binds(op)) continue;
      if (!b->interactable) return "'" + b->gameObject()->path() + "' cannot be pressed now";
      UiLayout l;
      // Whatever the event system picks at the button's centre is named as the cover.
      GameObject* over = RectTransform::LayoutOf(b->gameObject(), l)
                             ? EventSystem::Pick(l.screen().center())
                             : nullptr;
      return "'" + b->gameObject()->path() + "' is covered by '" +
             (over ? over->path() : std::string("nothing")) + "'";
    }
    names += (names.empty() ? "" : " or ") + op;
  }
  return "no control bound to " + names + " on screen";
}

bool BotHands::OnScreen(const std::string& op) {
  return FindButton(op) != nullptr;
}

bool BotHands::Tap(const std::vector<std::string>& ops) {
  // The order of the ops is the order of preference, and one button at most is clicked.
  for (const std::string& op : ops)
    if (Button* b = FindButton(op)) {
      b->Click();
      missed_.clear();
      return true;
    }
  missed_ = Missing(ops);
  return false;
}

bool BotHands::holding(const std::string& op) const {
  return std::any_of(held_.begin(), held_.end(),
                     [&](const Held& h) { return h.op == op && h.button; });
}

bool BotHands::Hold(const std::string& op, bool down) {
  auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.op == op; });
  if (!down) {
    // Releasing what is not held counts as success, so callers may ask for it on every frame.
    if (it == held_.end()) return true;
    if (Button* b = it->button.get()) b->PointerUp(true);
    held_.erase(it);
    return true;
  }
  // A button already down is not pressed again, so Hold can be repeated each frame. If it has gone
  // or is inactive, its entry is dropped and a button is looked up afresh.
  if (it != held_.end() && it->button && it->button->isActiveAndEnabled()) return true;
  if (it != held_.end()) held_.erase(it);
  Button* b = FindButton(op);
  if (!b) {
    missed_ = Missing({op});
    return false;
  }
  b->PointerDown();
  held_.push_back({op, b});
  missed_.clear();
  return true;
}

bool BotHands::SliderValue(const std::string& op, float& value) const {
  Slider* s = FindSlider(op);
  if (!s) return false;
  value = s->value();
  return true;
}

bool BotHands::Slide(const std::string& op, float value) {
  Slider* s = FindSlider(op);
  if (!s) return false;
  // Skipping an equal value lets callers repeat the same request without setting the slider again.
  if (s->value() != value) s->SetValue(value);
  return true;
}

void BotHands::LetGo() {
  // Axes are written only if the bot left them off centre, so a repeated LetGo does not touch the
  // input.
  if (stick_ != Vector2{0.f}) Stick(Vector2{0.f});
  if (looked_) Look(Vector2{0.f});
  for (Held& h : held_)
    if (Button* b = h.button.get()) b->PointerUp(true);
  held_.clear();
}

}  // namespace mc
