#pragma once
// Keys and the gamepad on the screens and dialogs, over the buttons a tap could reach now: the
// binding data's "UINext" (Tab; Shift+Tab goes back) steps through them in reading order,
// "UIUp", "UIDown", "UILeft" and "UIRight" (arrows, D-pad) move to the nearest one that way, and
// "Submit" (Return, Space, pad A) presses the focused one, or the screen's default button when
// none has the focus. A ring outlines the focus. Active only while one of `screens` shows, so
// it never takes keys from play.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace mc {

class Button;

class MenuKeyboard : public Behaviour {
 public:
  std::vector<Ref<GameObject>> screens;
  // Operations whose button is a screen's default (a dialog's OK, Resume or Next), in order of
  // preference; without one the first button in reading order is.
  std::vector<std::string> defaultOps;
  Color focusColor = Color::White();

  void Update() override;
  void OnDisable() override;
  // The buttons the focus moves over now, in reading order.
  static std::vector<Button*> FocusableButtons();
  Button* focused() const { return focused_.get(); }

 private:
  Button* DefaultButton(const std::vector<Button*>& buttons) const;
  // The nearest of `buttons` from the focused one in `direction`, or null.
  Button* Nearest(const std::vector<Button*>& buttons, Vector2 direction) const;
  void Focus(Button* b);
  // Outlines the focused button, or hides the outline.
  void PlaceRing();
  GameObject* Ring();

  Ref<Button> focused_;
  Ref<GameObject> ring_;
};

}  // namespace mc
