#pragma once
// The table of device bindings: keys and gamepad controls to named buttons, axes and the
// operations of HUD buttons. The engine only applies it (Input's named buttons, the UI event
// system's axes and HUD operations); which key does what is the game's data.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace mc {

// A named runtime button ("Jump", "Cancel") and the keys and pad buttons that drive it.
struct ButtonBinding {
  std::string name;
  std::vector<Key> keys;
  std::vector<PadButton> pads;
};

// Keys that push an axis to -1 and +1, and the pad stick that drives it.
struct AxisBinding {
  std::string axis;
  std::vector<Key> negative;
  std::vector<Key> positive;
  PadAxis pad;
  bool padInverted;  // SDL sticks report down as positive
};

// Keys and pad buttons that press a HUD button bound to one of `ops`: the first operation with
// a live button that a tap could reach (not one under an open dialog) wins.
struct OpBinding {
  std::vector<Key> keys;
  std::vector<PadButton> pads;
  std::vector<std::string> ops;
};

struct BindingTable {
  std::vector<ButtonBinding> buttons;
  std::vector<AxisBinding> axes;
  std::vector<OpBinding> ops;
  float padDeadZone = 0.18f;
  // Touch-pad axis units per pixel of mouse or finger drag in one frame.
  float dragSensitivity = 0.05f;
};

// The table in force: empty until the game installs its own.
BindingTable& Bindings();
const ButtonBinding* FindButtonBinding(std::string_view name);

}  // namespace mc
