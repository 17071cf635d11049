#include "engine/app/detail/DeviceSystem.h"

#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/detail/InputSdl.h"
#include "engine/render/detail/SdlWindow.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

namespace mc::detail {

void DeviceSystem::BeginFrame() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  if (!focused_) pausedSeconds_ += WaitWhileUnfocused();
}

void DeviceSystem::Handle(const SDL_Event& e) {
  int w = 0, h = 0, pw = 0, ph = 0;
  window_.WindowSize(w, h);
  window_.DrawableSize(pw, ph);
  switch (e.type) {
    case SDL_QUIT:
      RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          RequestQuit();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: {
          int dw = 0, dh = 0;
          window_.DrawableSize(dw, dh);
          Screen::SetSize(dw, dh);
          break;
        }
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
        window_.ToggleFullscreen();
        Screen::fullScreen = window_.fullscreen();
      }
      break;
    default:
      break;
  }
  InputSdlHandleEvent(e, w, h, pw, ph);
}

double DeviceSystem::WaitWhileUnfocused() {
  if (focused_ || window_.offscreen()) return 0.0;
  auto start = std::chrono::steady_clock::now();
  // Release whatever was held, so nothing keeps firing while the player is away.
  Input::NoteFocusLost();
  events_.ReleaseAll();
#ifdef __EMSCRIPTEN__
  // A page cannot wait: the browser stops calling frames while it is hidden, and the frame
  // loop leaves that gap out. Count the focus as back so the release happens once.
  focused_ = true;
  return 0.0;
#endif
  while (!focused_ && !(World::exists() && World::current().quitRequested())) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 100)) Handle(e);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double DeviceSystem::TakePausedSeconds() {
  double s = pausedSeconds_;
  pausedSeconds_ = 0.0;
  return s;
}

void DeviceSystem::RequestQuit() {
  focused_ = true;  // never wait for focus once closing
  if (World::exists() && !World::current().quitRequested()) Application::Quit(0);
}

}  // namespace mc::detail
