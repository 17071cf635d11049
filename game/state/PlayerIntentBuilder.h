#pragma once
// Makes the player's intent from every device through the binding table in force: the keys, the
// pad (past its dead zone), the axes a script sets, the finger on the on-screen joystick, the
// touch pads and the desktop mouse look. The joystick's finger wins over the devices while it
// holds the stick; a look adds up every source of the frame. The guns' trigger comes from the
// HUD's FIRE button (its finger reported here) or the "Fire" key and pad button, and only while
// that button is on screen and reachable.
#include "game/state/PlayerIntent.h"

namespace mc {

class PlayerIntentBuilder {
 public:
  static PlayerIntent Build();
  static Vector2 Move();
  static Vector2 Look();
  static bool Fire();

  // The operation of the HUD's FIRE button: a key or pad button fires only while a live,
  // reachable button bound to it is on screen.
  static constexpr const char* kFireOperation = "fireButtonPressed";
  // The FIRE button's finger went down or came up. With the hold-to-toggle option a press
  // latches the trigger on or off at once.
  static void ReportFireButton(bool down);
  static bool FireLatched();

  // The operation of the HUD's RKT button; its key and pad button launch only while it is there.
  static constexpr const char* kRocketOperation = "rocketFireButtonPressed";
  // A finger tapped RKT: the next physics step's intent has the rocket's press.
  static void ReportRocketButton();
};

}  // namespace mc
