#pragma once
// A slider with a value between minValue and maxValue and a change notification. Dragging
// along its rectangle sets the value; the fill and handle follow it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"

namespace mc {

class RectTransform;

class Slider : public Behaviour {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue = 0.f;
  float maxValue = 1.f;
  bool interactable = true;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  // Optional visuals, laid out to the value: the fill grows from the start, the handle moves.
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float value() const { return value_; }
  float normalizedValue() const;
  // Clamps to the range; notifies when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }
  // Called with the new value after each change. `op` names the game operation it calls.
  void OnValueChanged(std::string op, std::function<void(float)> fn);
  bool Binds(const std::string& op) const;

  // A pointer pressed or dragged at `screenPoint`: the value follows it along the slider.
  void PointerDrag(Vector2 screenPoint);
  bool dragging() const { return dragging_; }
  void PointerUp() { dragging_ = false; }

  // Live sliders (active and enabled) of the current world, in the order they were enabled.
  static std::vector<Slider*> live();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Listener {
    std::string op;
    std::function<void(float)> fn;
  };
  void UpdateVisuals();
  float value_ = 0.f;
  bool dragging_ = false;
  std::vector<Listener> listeners_;
  LiveList<Slider>::Slot live_;
};

}  // namespace mc
