#pragma once
// A pressable control: click, and press/release for buttons that act while held.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/LiveList.h"
#include "engine/ui/UiAction.h"

namespace mc {

class Image;

class Button : public Behaviour {
 public:
  // Tints the target image in each visual state.
  struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  };

  bool interactable = true;
  UiAction onClick;
  UiAction onPress;
  UiAction onRelease;
  ColorBlock colors;
  // The image the tint applies to; the image on the button's object when unset.
  Ref<Image> targetGraphic;

  // A finger or the mouse went down on / came up from the button. Up after down is a click.
  void PointerDown();
  void PointerUp(bool inside = true);
  // A full tap: press, release, click.
  void Click();
  bool pressed() const { return pressed_; }
  // The pointer is over the button (the mouse, on desktop).
  bool hovered() const { return hovered_; }
  void SetHovered(bool h) { hovered_ = h; }
  // The tint of the current visual state.
  Color tint() const;
  Image* graphic() const;
  // The text of the first label under the button (the visible caption).
  std::string label() const;
  // True when a binding of any of its actions calls `op` (with `arg`, if given).
  bool Binds(const std::string& op, const std::string& arg = "") const;

  // Live buttons (active and enabled) of the current world, in the order they were enabled.
  static std::vector<Button*> live();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool pressed_ = false;
  bool hovered_ = false;
  LiveList<Button>::Slot live_;
};

}  // namespace mc
