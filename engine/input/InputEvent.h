#pragma once
// One thing a device did, as Input's device side receives it: what a recording keeps and a
// replay gives back.
#include <string>

#include "engine/core/Math.h"

namespace mc {

struct InputEvent {
  enum class Kind {
    Key,           // code: Key; down
    Axis,          // axis: the name; value.x
    PointerDown,   // code: finger; value: screen position
    PointerMove,   // code: finger; value
    PointerUp,     // code: finger; value
    MouseMove,     // value
    MouseButton,   // code: button; down
    PadConnected,  // down: connected
    PadButton,     // code: PadButton; down
    PadAxis,       // code: PadAxis; value.x
    FocusLost,     // the window went to the background: whatever was held is let go
  };
  Kind kind = Kind::Key;
  int code = 0;
  bool down = false;
  Vector2 value{0.f};
  std::string axis;

  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace mc
