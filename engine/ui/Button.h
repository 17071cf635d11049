#pragma once
// A pressable control: click, and press/release for buttons that act while held.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/UiAction.h"

namespace mc {

class Button : public Behaviour {
 public:
  bool interactable = true;
  UiAction onClick;
  UiAction onPress;
  UiAction onRelease;

  // A finger or the mouse went down on / came up from the button. Up after down is a click.
  void PointerDown();
  void PointerUp(bool inside = true);
  // A full tap: press, release, click.
  void Click();
  bool pressed() const { return pressed_; }
  // The text of the first label under the button (the visible caption).
  std::string label() const;
  // True when a binding of any of its actions calls `op` (with `arg`, if given).
  bool Binds(const std::string& op, const std::string& arg = "") const;

 protected:
  void OnDisable() override;

 private:
  bool pressed_ = false;
};

}  // namespace mc
