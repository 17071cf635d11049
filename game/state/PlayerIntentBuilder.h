#pragma once
// Makes the player's intent from every device through the binding table in force: the keys, the
// pad (past its dead zone), the axes a script sets, the finger on the on-screen joystick, the
// touch pads and the desktop mouse look. The joystick's finger wins over the devices while it
// holds the stick; a look adds up every source of the frame.
#include "game/state/PlayerIntent.h"

namespace mc {

class PlayerIntentBuilder {
 public:
  static PlayerIntent Build();
  static Vector2 Move();
  static Vector2 Look();
};

}  // namespace mc
