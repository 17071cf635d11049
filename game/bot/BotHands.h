#pragma once
// The bot's hands: what a player's fingers (or a gamepad) do to the game, and nothing else. The
// stick drives the on-screen joystick (the axes "Horizontal" and "Vertical"), the touch pad
// drags turn the view ("Horizontal_Touch", "Vertical_Touch"), and buttons and sliders are found
// on screen by the game operation they are bound to. Everything held is let go by LetGo.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace mc {

class Button;
class Slider;

class BotHands {
 public:
  BotHands() = default;
  ~BotHands();
  BotHands(const BotHands&) = delete;
  BotHands& operator=(const BotHands&) = delete;

  // The joystick, each axis in -1..1 (longer deflections are cut to the stick's circle).
  void Stick(Vector2 deflection);
  // A drag on the touch pad this frame, each axis in -1..1.
  void Look(Vector2 drag);
  // A tap on the first of `ops` whose control is on screen and can be pressed; false if none.
  bool Tap(const std::vector<std::string>& ops);
  // Holds down, or lets go of, the button bound to `op`; false if it is not on screen.
  bool Hold(const std::string& op, bool down);
  bool holding(const std::string& op) const;
  // Drags the slider bound to `op` to `value`; false if it is not on screen.
  bool Slide(const std::string& op, float value);
  // The value the slider bound to `op` shows, if it is on screen.
  bool SliderValue(const std::string& op, float& value) const;
  // Whether a control bound to `op` is on screen and can be pressed.
  static bool OnScreen(const std::string& op);

  Vector2 stick() const { return stick_; }
  // Why the last tap or hold found nothing to press (empty once one did).
  const std::string& missed() const { return missed_; }
  // The stick centred, the finger off the touch pad, every held button released.
  void LetGo();

 private:
  struct Held {
    std::string op;
    Ref<Button> button;
  };
  static Button* FindButton(const std::string& op);
  static Slider* FindSlider(const std::string& op);
  static std::string Missing(const std::vector<std::string>& ops);
  Vector2 stick_{0.f};
  bool looked_ = false;
  std::vector<Held> held_;
  std::string missed_;
};

}  // namespace mc
