/*
 * Turns a finger's screen position into a deflection within the unit circle and draws it on the
 * knob. Finger input and Show both end in Draw, but a held finger blocks Show.
 */
#include "engine/ui/VirtualJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace mc {

namespace {
Vector2 WithinUnitCircle(Vector2 v) {
  const float len = glm::length(v);
  return len > 1.f ? v / len : v;
}
}  // namespace

VirtualJoystick* VirtualJoystick::active() {
  return World::exists() ? World::current().Live<VirtualJoystick>().Last() : nullptr;
}

void VirtualJoystick::OnEnable() {
  world().Live<VirtualJoystick>().Add(this, live_);
}

void VirtualJoystick::OnDisable() {
  live_.Leave();
  // The knob may be off centre from Show alone, without a finger, so both states are reset.
  if (held_ || shown_ != Vector2{0.f}) PointerUp();
}

void VirtualJoystick::PointerDown(Vector2 p) {
  held_ = true;
  Drag(p);
}

void VirtualJoystick::Drag(Vector2 p) {
  if (!held_) return;
  UiLayout l;
  if (!RectTransform::LayoutOf(gameObject(), l)) return;
  Vector2 centre = l.screen().center();
  // The range is in pixels: 100 units at scale 2 make 200, so a finger 100 pixels right of centre
  // gives 0.5.
  float range = std::max(movementRange * l.space.scale.x, 1e-3f);
  finger_ = WithinUnitCircle((p - centre) / range);
  Draw(finger_);
  OnResetRotation();
}

void VirtualJoystick::PointerUp() {
  held_ = false;
  finger_ = Vector2{0.f};
  Draw(Vector2{0.f});
}

void VirtualJoystick::Show(Vector2 v) {
  if (held_) return;
  v = WithinUnitCircle(v);
  const bool moved = v != shown_;
  Draw(v);
  if (moved && v != Vector2{0.f}) OnResetRotation();
}

void VirtualJoystick::Draw(Vector2 v) {
  shown_ = v;
  if (RectTransform* h = handle.get()) h->anchoredPosition = v * movementRange;
}

}  // namespace mc
