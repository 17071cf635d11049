/*
 * Turns SDL events into calls on Input's device side. InputSdlHandleEvent maps SDL's codes to the
 * engine's enums, converts positions to bottom-left pixels and passes the change on; it keeps no
 * key, button or finger state itself. The one thing kept between calls is the list of open
 * controllers, filled by InputSdlInit and by device-added events, thinned by device-removed events
 * and emptied by InputSdlShutdown. SDL's controller support must be running from the first of
 * these calls to the last.
 */
#include "engine/input/detail/InputSdl.h"

#include <vector>

#include "engine/input/Input.h"

namespace mc::detail {

namespace {
// Owns the open controller handles: whatever is pushed here must be closed before it is dropped.
// Input is told a gamepad is connected when one is added and told otherwise when the list becomes
// empty.
std::vector<SDL_GameController*>& Pads() {
  static std::vector<SDL_GameController*> pads;
  return pads;
}

// Letters, digits and F-keys are mapped by offset, which works because both SDL's codes and Key
// list each run in the same unbroken order: SDLK_c is 2 past SDLK_a, so it gives Key::A + 2,
// Key::C. Reordering those runs in Key would break this.
Key KeyOf(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // the phone's back key
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
      return Key::Return;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftCtrl;
    case SDLK_RCTRL:
      return Key::RightCtrl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    default:
      return Key::Unknown;
  }
}

// Writes out only when it returns true, so the caller must not read it after false. Buttons with
// no PadButton are dropped that way.
bool PadButtonOf(Uint8 b, PadButton& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      out = PadButton::A;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = PadButton::B;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      out = PadButton::X;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      out = PadButton::Y;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      out = PadButton::LeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      out = PadButton::RightShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      out = PadButton::Back;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = PadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      out = PadButton::LeftStick;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      out = PadButton::RightStick;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = PadButton::DpadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = PadButton::DpadDown;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = PadButton::DpadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = PadButton::DpadRight;
      return true;
    default:
      return false;
  }
}

// Same contract as PadButtonOf: out is set only on true.
bool PadAxisOf(Uint8 a, PadAxis& out) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      out = PadAxis::LeftX;
      return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
      out = PadAxis::LeftY;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      out = PadAxis::RightX;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      out = PadAxis::RightY;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      out = PadAxis::LeftTrigger;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      out = PadAxis::RightTrigger;
      return true;
    default:
      return false;
  }
}

// The index is SDL's position in the current device list and shifts as devices come and go, so the
// duplicate check compares instance ids, which stay with a device while it is connected.
void OpenPad(int index) {
  if (!SDL_IsGameController(index)) return;
  // SDL also announces the pads that were plugged in at start-up: open each one once.
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  for (auto* c : Pads())
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
  // A pad that fails to open changes neither the list nor the connected flag.
  if (SDL_GameController* c = SDL_GameControllerOpen(index)) {
    Pads().push_back(c);
    Input::SetGamepadConnected(true);
  }
}

// Touch fingers get ids above the mouse's finger 0.
int FingerId(SDL_FingerID f) {
  // Keeping the low 16 bits makes the 64-bit SDL id fit an int; the result lies in 1..65536, so it
  // can't be 0.
  return 1 + static_cast<int>(f & 0xffff);
}
}  // namespace

void InputSdlInit() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
}

// Must run while SDL is still up, since it closes handles. Clearing the list leaves no stale
// pointers, so InputSdlInit can fill it again.
void InputSdlShutdown() {
  for (auto* c : Pads()) SDL_GameControllerClose(c);
  Pads().clear();
  Input::SetGamepadConnected(false);
}

void InputSdlHandleEvent(const SDL_Event& e, int ww, int wh, int w, int h) {
  // The window and its drawable can differ in size on high-density screens. With a 640x360 window
  // and 1280x720 pixels both scales are 2, and the point (100, 50) becomes (200, 720 - 100) =
  // (200, 620). A window size of 0 gives scale 1 instead of a division by zero.
  float sx = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.f;
  float sy = wh > 0 ? static_cast<float>(h) / static_cast<float>(wh) : 1.f;
  auto flip = [=](float x, float y) { return Vector2{x * sx, static_cast<float>(h) - y * sy}; };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // SDL repeats key-down while a key is held; those are skipped so that Input hears one change
      // per press.
      if (!e.key.repeat) Input::SetKey(KeyOf(e.key.keysym.sym), e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger events report it
      Input::SetMousePosition(flip(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      // The position goes first, so the button change is taken at the place of the click and not
      // at the last motion event.
      Input::SetMousePosition(flip(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      // Left is 0 and right is 1; the middle button and any extra ones share 2.
      int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      Input::SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window with y downwards, so they scale
      // straight to pixels without sx and sy: (0.25, 0.25) on 1280x720 is (320, 540).
      Vector2 p{e.tfinger.x * static_cast<float>(w), (1.f - e.tfinger.y) * static_cast<float>(h)};
      int id = FingerId(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN)
        Input::PointerDown(id, p);
      else if (e.type == SDL_FINGERUP)
        Input::PointerUp(id, p);
      else
        Input::PointerMove(id, p);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // Here which is a device index, as OpenPad needs; in the removed event below it is an
      // instance id.
      OpenPad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto& pads = Pads();
      for (auto it = pads.begin(); it != pads.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
          SDL_GameControllerClose(*it);
          pads.erase(it);
          // The erase invalidates the iterator, so the loop has to stop here.
          break;
        }
      }
      if (pads.empty()) Input::SetGamepadConnected(false);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      PadButton b;
      if (PadButtonOf(e.cbutton.button, b))
        Input::SetPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      PadAxis a;
      // Scales SDL's 16-bit value so that 32767 becomes 1. The sign is kept as SDL has it: a stick
      // pulled down gives a positive Y.
      if (PadAxisOf(e.caxis.axis, a))
        Input::SetPadAxis(a, static_cast<float>(e.caxis.value) / 32767.f);
      break;
    }
    default:
      break;
  }
}

}  // namespace mc::detail
