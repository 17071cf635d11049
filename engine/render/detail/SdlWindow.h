#pragma once
// The SDL window and its OpenGL context (private to the render module).
#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace mc::detail {

struct WindowConfig {
  std::string title = "Mech City";
  int width = 1280;
  int height = 720;
  bool offscreen = false;  // SDL's offscreen video driver (EGL), no display needed
  bool vsync = true;
  bool fullscreen = false;
  // An OpenGL ES 3.0 context instead of desktop GL 3.3 (what phones and browsers have).
  bool gles = false;
};

class SdlWindow {
 public:
  // Null with `error` filled in when no window or GL 3.3 context can be made.
  static std::unique_ptr<SdlWindow> Open(const WindowConfig& cfg, std::string& error);
  ~SdlWindow();

  void DrawableSize(int& w, int& h) const;
  void WindowSize(int& w, int& h) const;
  void Swap();
  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  // Presents in step with the display's refresh (the driver accepted a swap interval).
  bool vsync() const { return vsync_; }
  // The display's refresh rate in Hz; 0 when unknown.
  double refreshRate() const;
  bool offscreen() const { return offscreen_; }
  SDL_Window* sdl() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool fullscreen_ = false;
  bool offscreen_ = false;
  bool vsync_ = false;
};

}  // namespace mc::detail
