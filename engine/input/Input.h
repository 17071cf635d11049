#pragma once
// Keys, buttons and axes as the game reads them, fed by the device backend or the harness.
#include <string>
#include <string_view>

#include "engine/core/System.h"

namespace mc {

enum class Key {
  Unknown, Escape, Space, Return, Tab, Backspace, Up, Down, Left, Right,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Count
};

// "Escape", "Space", "W", "F11", "LeftShift"... (case-insensitive). Unknown if not a key.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

class Input {
 public:
  // Held this frame / went down this frame / went up this frame.
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  // The runtime's named buttons: "Jump" is Space.
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  // Named axes in -1..1 ("Horizontal", "Vertical", "Horizontal_Touch", "Vertical_Touch").
  static float GetAxis(std::string_view name);

  // Device side: report a key change; set an axis value (held until set again).
  static void SetKey(Key key, bool down);
  static void SetAxis(std::string_view name, float value);
  // Clears the per-frame edges; called at the end of every frame.
  static void EndFrame();
  static void Reset();
};

// Clears the per-frame input edges at the end of each frame.
class InputSystem : public System {
 public:
  void EndFrame() override { Input::EndFrame(); }
};

}  // namespace mc
