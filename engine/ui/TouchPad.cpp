/*
 * Turns finger movement into a clamped look value that is held until the next Feed or the release.
 */
#include "engine/ui/TouchPad.h"

#include "engine/core/World.h"
#include "engine/input/Bindings.h"

namespace mc {

Vector2 TouchPad::DragOf(Vector2 d, float s) {
  // At 0.01 a 50 pixel drag gives 0.5; 300 pixels stop at 1.
  if (s <= 0.f) s = Bindings().dragSensitivity;
  return glm::clamp(d * s, Vector2{-1.f}, Vector2{1.f});
}

LiveList<TouchPad>& TouchPad::live() {
  return World::current().Live<TouchPad>();
}

void TouchPad::Feed(Vector2 d) {
  held_ = true;
  drag_ = DragOf(d, sensitivity);
}

void TouchPad::PointerUp() {
  held_ = false;
  drag_ = Vector2{0.f};
}

void TouchPad::OnEnable() {
  world().Live<TouchPad>().Add(this, live_);
}

void TouchPad::OnDisable() {
  live_.Leave();
  if (held_) PointerUp();
}

}  // namespace mc
