/*
 * Holds a value within a range, tells listeners when it changes, and moves the fill and handle to
 * match. A drag becomes a fraction of the track, then passes through SetValue to
 * SetValueWithoutNotify, which stores it and updates the visuals. Enabled sliders also sit in a
 * list kept by their world.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace mc {

namespace {
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
bool Vertical(Slider::Direction d) {
  return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom;
}
}  // namespace

std::vector<Slider*> Slider::live() {
  return World::exists() ? World::current().Live<Slider>().Items() : std::vector<Slider*>{};
}

void Slider::OnEnable() {
  world().Live<Slider>().Add(this, live_);
}

void Slider::OnDisable() {
  live_.Leave();
  dragging_ = false;
}

float Slider::normalizedValue() const {
  // An empty range has no fraction to compute, so it counts as the start.
  if (maxValue == minValue) return 0.f;
  return math::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetValueWithoutNotify(float v) {
  // The bounds may be given in either order.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = math::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  value_ = v;
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  float before = value_;
  SetValueWithoutNotify(v);
  // Compares what was stored, not what was asked for: with whole numbers, 2.2 on a slider at 2
  // rounds back to 2 and stays silent.
  if (value_ == before) return;
  // A copy, so that a listener may add another while the loop runs.
  auto copy = listeners_;
  for (auto& l : copy) l.fn(value_);
}

void Slider::OnValueChanged(std::string op, std::function<void(float)> fn) {
  listeners_.push_back(Listener{std::move(op), std::move(fn)});
}

bool Slider::Binds(const std::string& op) const {
  for (auto& l : listeners_)
    if (l.op == op) return true;
  return false;
}

void Slider::PointerDrag(Vector2 p) {
  if (!interactable || !isActiveAndEnabled()) return;
  dragging_ = true;
  // The track is the handle's parent when there is a handle, else the slider itself.
  const GameObject* track = gameObject();
  // The handle's anchors are fractions of its parent, so measuring there puts it under the
  // pointer.
  if (RectTransform* h = handleRect.get(); h && h->gameObject()->parent())
    track = h->gameObject()->parent();
  UiLayout l;
  if (!RectTransform::LayoutOf(track, l)) return;
  Rect r = l.screen();
  // On a track from 100 to 300, a pointer at 150 gives 0.25, or 0.75 once reversed. A track
  // without length gives 0 before reversal.
  float t = Vertical(direction) ? (r.height > 0 ? (p.y - r.y) / r.height : 0.f)
                                : (r.width > 0 ? (p.x - r.x) / r.width : 0.f);
  t = math::Clamp01(t);
  if (Reversed(direction)) t = 1.f - t;
  SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  int axis = Vertical(direction) ? 1 : 0;
  bool rev = Reversed(direction);
  if (RectTransform* f = fillRect.get()) {
    // Reversed, the fill hangs on the far end: a value of 0.25 spans 0.75 to 1.
    f->anchorMin[axis] = rev ? 1.f - t : 0.f;
    f->anchorMax[axis] = rev ? 1.f : t;
  }
  if (RectTransform* h = handleRect.get()) {
    float at = rev ? 1.f - t : t;
    h->anchorMin[axis] = h->anchorMax[axis] = at;
  }
}

}  // namespace mc
