#pragma once
// A slider with a value between minValue and maxValue and a change notification.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace mc {

class Slider : public Behaviour {
 public:
  float minValue = 0.f;
  float maxValue = 1.f;
  bool interactable = true;

  float value() const { return value_; }
  // Clamps to the range; notifies when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // Called with the new value after each change. `op` names the game operation it calls.
  void OnValueChanged(std::string op, std::function<void(float)> fn);
  bool Binds(const std::string& op) const;

 private:
  struct Listener {
    std::string op;
    std::function<void(float)> fn;
  };
  float value_ = 0.f;
  std::vector<Listener> listeners_;
};

}  // namespace mc
