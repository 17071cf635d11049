#pragma once
// Keyboard control of the front-end screens: Tab, the arrow keys and Shift+Tab move a focus
// over the buttons of the topmost screen or dialog; Return or Space presses the focused one.
// Active only while one of `screens` shows, so it never takes keys from the gameplay.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class Button;

class MenuKeyboard : public Behaviour {
 public:
  std::vector<Ref<GameObject>> screens;

  void Update() override;
  // The buttons the focus moves over now, in screen order.
  static std::vector<Button*> FocusableButtons();
  Button* focused() const { return focused_.get(); }

 private:
  Ref<Button> focused_;
};

}  // namespace mc
