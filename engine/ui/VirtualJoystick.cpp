/*
 * Touch and direct deflection both end in Apply, which keeps the stored axes, the input axes and
 * the handle in step.
 */
#include "engine/ui/VirtualJoystick.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace mc {

VirtualJoystick* VirtualJoystick::active() {
  return World::exists() ? World::current().Live<VirtualJoystick>().Last() : nullptr;
}

void VirtualJoystick::OnEnable() {
  world().Live<VirtualJoystick>().Add(this, live_);
}

void VirtualJoystick::OnDisable() {
  live_.Leave();
  // Disabled in mid-press, the stick would otherwise leave its last deflection on the input axes.
  if (held_ || axes_ != Vector2{0.f}) PointerUp();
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
  // Scaled to match the screen point; the floor avoids dividing by zero. With range 100 and scale
  // 2, a point 100 to the right of the centre gives 0.5.
  float range = std::max(movementRange * l.space.scale.x, 1e-3f);
  Vector2 v = (p - centre) / range;
  float len = glm::length(v);
  if (len > 1.f) v /= len;
  Apply(v);
  OnResetRotation();
}

void VirtualJoystick::PointerUp() {
  held_ = false;
  Apply(Vector2{0.f});
}

void VirtualJoystick::SetDeflection(Vector2 v) {
  float len = glm::length(v);
  if (len > 1.f) v /= len;
  // Compared before Apply overwrites axes_, so holding a steady deflection doesn't raise the event
  // again.
  bool moved = v != axes_;
  Apply(v);
  if (moved && v != Vector2{0.f}) OnResetRotation();
}

void VirtualJoystick::Apply(Vector2 v) {
  axes_ = v;
  Input::SetAxis(horizontalAxisName, v.x);
  Input::SetAxis(verticalAxisName, v.y);
  if (RectTransform* h = handle.get()) h->anchoredPosition = v * movementRange;
}

}  // namespace mc
