#pragma once
// Pumps the window's events at the start of each frame: input, resize, focus, close, F11.
// Private to engine/app.
#include <SDL2/SDL.h>

#include "engine/core/System.h"

namespace mc {
class EventSystem;
}

namespace mc::detail {

class SdlWindow;

class DeviceSystem : public System {
 public:
  DeviceSystem(SdlWindow& window, EventSystem& events) : window_(window), events_(events) {}

  // Handles the pending events; a window in the background holds the game still until the
  // player comes back (the seconds waited are kept for TakePausedSeconds).
  void BeginFrame() override;
  void Handle(const SDL_Event& e);
  // Waits, handling events, until the window has focus again or the game quits. Returns the
  // seconds spent waiting; 0 for an offscreen window, which never loses focus.
  double WaitWhileUnfocused();

  bool focused() const { return focused_; }
  // Seconds the frames spent waiting for focus since the last call.
  double TakePausedSeconds();

 private:
  void RequestQuit();

  SdlWindow& window_;
  EventSystem& events_;
  bool focused_ = true;
  double pausedSeconds_ = 0.0;
};

}  // namespace mc::detail
