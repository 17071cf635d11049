#include "engine/ui/Slider.h"

#include "engine/core/Math.h"

namespace mc {

void Slider::SetValueWithoutNotify(float v) { value_ = math::Clamp(v, minValue, maxValue); }

void Slider::SetValue(float v) {
  float before = value_;
  SetValueWithoutNotify(v);
  if (value_ == before) return;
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

}  // namespace mc
