#pragma once
// Keys and the gamepad on the screens and dialogs, over the controls a tap could reach now
// (buttons and sliders). When a screen or dialog opens the focus lands on its primary button
// (or, when a dialog closes, on the control it covered), outlined by a ring, the control drawn a
// little larger. The binding data's "UINext" (Tab; Shift+Tab goes back) steps through the
// controls in reading order; "UIUp", "UIDown", "UILeft", "UIRight" (arrows, D-pad) and the left
// stick move to the nearest one that way (left and right change a focused slider); "Submit"
// (Return, Space, pad A) presses the focused button. The back key ("Cancel": Escape, the pad's
// Back; "UIBack": the pad's B) presses the open dialog's or the screen's way back, or, where
// there is none, runs `onBackAtTop`. A finger or the mouse hides the ring until the next key.
// Active only while one of `screens` shows, so it never takes keys from play.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace mc {

class Button;

class MenuKeyboard : public Behaviour {
 public:
  // Where the focus lands on a screen or dialog: the first control bound to one of these
  // operations ("op" or "op:arg"), in order of preference, and under an object named `within`
  // when one is given; with `last`, the last such control in reading order (the highest open
  // level's card). Without a match, the first control in reading order.
  struct Primary {
    Primary(std::string o, bool l = false, std::string w = {})
        : op(std::move(o)), last(l), within(std::move(w)) {}
    std::string op;
    bool last;
    std::string within;
  };
  std::vector<Ref<GameObject>> screens;
  std::vector<Primary> primaries;
  // The buttons the back key presses ("op" or "op:arg"), in order of preference. Only the open
  // dialog's buttons can be reached, so the topmost way back wins.
  std::vector<std::string> backOps;
  // While one of these holds, the back key does nothing: a screen whose own rules fix what
  // comes next (the guided first purchase).
  std::vector<std::function<bool()>> backHeld;
  // The back key where nothing on screen goes back (the main menu asks to quit).
  std::function<void()> onBackAtTop;
  Color focusColor = Color::White();
  Color haloColor{0.f, 0.f, 0.f, 0.6f};
  // How much larger the focused control is drawn.
  float focusScale = 1.06f;

  void Update() override;
  void OnDisable() override;
  // The back key's effect, as described above.
  void Back();

  // The buttons the focus moves over now, in reading order.
  static std::vector<Button*> FocusableButtons();
  // The buttons and sliders the focus moves over now, in reading order.
  static std::vector<Component*> FocusableControls();
  // The focused button (null when nothing, or a slider, has the focus).
  Button* focused() const;
  Component* focusedControl() const { return focused_.get(); }

 private:
  // Moves the focus to where it lands when the focused control can no longer be reached.
  void Reland();
  // Where the focus lands now: a control a closed dialog uncovered, else the primary one.
  Component* Landing(const std::vector<Component*>& controls);
  Component* Primary(const std::vector<Component*>& controls) const;
  // The nearest of `controls` from the focused one in `direction`, or null.
  Component* Nearest(const std::vector<Component*>& controls, Vector2 direction) const;
  void Focus(Component* c);
  // A step of the left stick: a direction when it is pushed past the threshold, and again
  // while it is held, after a pause; none while no screen shows.
  Vector2 StickStep(bool showing);
  // Outlines the focused control, or hides the outline.
  void PlaceRing();
  GameObject* Ring();

  Ref<Component> focused_;
  // Controls a dialog covered while they had the focus, most recent last.
  std::vector<Ref<Component>> covered_;
  bool pointerMode_ = false;
  Vector2 stickHeld_{0.f};
  double stickRepeatAt_ = 0.0;
  Ref<GameObject> ring_;
};

}  // namespace mc
