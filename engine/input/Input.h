#pragma once
// Keys, buttons, axes, pointers and the gamepad as the game reads them, fed by the device
// backend or the harness.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/input/InputEvent.h"

namespace mc {

// clang-format off
enum class Key {
  Unknown, Escape, Space, Return, Tab, Backspace, Up, Down, Left, Right,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Count
};
// clang-format on

// "Escape", "Space", "W", "F11", "LeftShift"... (case-insensitive). Unknown if not a key.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

// clang-format off
enum class PadButton {
  A, B, X, Y, LeftShoulder, RightShoulder, Back, Start, LeftStick, RightStick,
  DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
// clang-format on
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// "A", "LeftShoulder", "DpadUp"... and "LeftX", "RightY"... (case-insensitive); empty if unknown.
std::optional<PadButton> PadButtonFromName(std::string_view name);
std::string_view PadButtonName(PadButton button);
std::optional<PadAxis> PadAxisFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger (or the mouse, which is finger 0). Positions in screen pixels, origin bottom left.
struct Touch {
  int fingerId = 0;
  Vector2 position{0.f};
  Vector2 deltaPosition{0.f};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Held this frame / went down this frame / went up this frame.
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  // Went down / up since the last fixed step. A press in a frame without a fixed step waits
  // for the next step, and a frame with two steps sees it in the first one only: what a
  // physics-step reader (the hero) uses instead of the per-frame edges.
  static bool GetKeyDownSinceStep(Key key);
  static bool GetKeyUpSinceStep(Key key);
  // The named buttons of the binding table in force (Bindings()), by keys and pad buttons.
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static bool GetButtonDownSinceStep(std::string_view name);
  static bool GetButtonUpSinceStep(std::string_view name);
  // Named axes in -1..1 ("Horizontal", "Vertical", "Horizontal_Touch", "Vertical_Touch"): what
  // the game's reader (SetAxisReader) makes of every device for the names it knows, the devices'
  // own value (DeviceAxis) for any other.
  static float GetAxis(std::string_view name);
  // A named axis as the devices drive it: the keys and the pad control bound to it in the table
  // (past the dead zone) while they push, otherwise the value last set with SetAxis. The
  // on-screen widgets are no device: they never reach it.
  static float DeviceAxis(std::string_view name);
  // The game's answer for its named axes; nullopt for a name it leaves to the devices.
  using AxisReader = std::function<std::optional<float>(std::string_view name)>;
  static void SetAxisReader(AxisReader reader);
  // A pad axis past the table's dead zone, rescaled to 0..1 beyond it (`inverted` flips it).
  static float PadAxisPastDeadZone(PadAxis axis, bool inverted);

  // Fingers on the screen this frame, including those that ended this frame.
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  // The mouse, which also acts as finger 0 while a button is held.
  static Vector2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  static bool gamepadConnected();
  static bool GetPadButton(PadButton b);
  static bool GetPadButtonDown(PadButton b);
  static bool GetPadButtonUp(PadButton b);
  static bool GetPadButtonDownSinceStep(PadButton b);
  static bool GetPadButtonUpSinceStep(PadButton b);
  static bool AnyPadButtonDown();
  static float GetPadAxis(PadAxis a);

  // Rebinding: the next key that goes down after BeginKeyCapture is kept for TakeCapturedKey
  // and reaches nothing else: it is neither held nor has edges, until after its release. Keys
  // already held when the capture begins do not count.
  static void BeginKeyCapture();
  static void CancelKeyCapture();
  static bool capturingKeys();
  // A capture ended in this frame (taken, or cancelled): the press that ended it is the
  // capture's, not the menu's.
  static bool keyCaptureEndedThisFrame();
  static std::optional<Key> TakeCapturedKey();
  // Forgets the presses the fixed steps have not seen yet: a key that worked a menu must not
  // also act in the game when play resumes.
  static void DiscardStepEdges();

  // Device side: report a key change; set an axis value (held until set again: a script's,
  // the bot's or a test's hand on the stick).
  static void SetKey(Key key, bool down);
  static void SetAxis(std::string_view name, float value);
  // A finger went down, moved or came up (screen pixels, origin bottom left).
  static void PointerDown(int fingerId, Vector2 position);
  static void PointerMove(int fingerId, Vector2 position);
  static void PointerUp(int fingerId, Vector2 position);
  static void SetMousePosition(Vector2 position);
  static void SetMouseButton(int button, bool down);
  static void SetGamepadConnected(bool connected);
  static void SetPadButton(PadButton b, bool down);
  static void SetPadAxis(PadAxis a, float value);
  // The window went to the background (its owner lets go of what the UI held).
  static void NoteFocusLost();

  // Recording and replay. Every device-side call above is told to the observer as an event
  // (SetAxis too; the observer tells a script's axis from one set inside a frame by when it
  // comes). While the devices are muted, the device-side calls do nothing but SetAxis, and
  // Apply is the only way in: a replay owns the input.
  static void SetObserver(std::function<void(const InputEvent&)> observer);
  static void MuteDevices(bool muted);
  static void Apply(const InputEvent& e);
  // Clears the since-step edges; called after every fixed step.
  static void EndFixedStep();
  // Clears the per-frame edges and ended touches; called at the end of every frame.
  static void EndFrame();
  static void Reset();
};

// Clears the since-step edges after each fixed step and the per-frame ones at the end of each
// frame.
class InputSystem : public System {
 public:
  void FixedStep(float) override { Input::EndFixedStep(); }
  void EndFrame() override { Input::EndFrame(); }
};

}  // namespace mc
