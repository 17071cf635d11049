#include "engine/render/detail/SdlWindow.h"

#include <cstdlib>

namespace mc::detail {

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowConfig& cfg, std::string& error) {
  // Headless frames go through the offscreen driver unless the caller picked one (xvfb: x11).
  if (cfg.offscreen && !std::getenv("SDL_VIDEODRIVER"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  if (!cfg.offscreen) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
#ifdef __EMSCRIPTEN__
  // The browser's WebGL 2 is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (!cfg.offscreen) flags |= SDL_WINDOW_RESIZABLE;
  if (cfg.fullscreen && !cfg.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  auto w = std::unique_ptr<SdlWindow>(new SdlWindow());
  w->offscreen_ = cfg.offscreen;
  w->fullscreen_ = cfg.fullscreen && !cfg.offscreen;
  // A played window asks for 4x multisampling and does without if the driver has none;
  // offscreen frames stay single-sampled so tests read exact pixels.
  for (int samples : {cfg.offscreen ? 0 : 4, 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    w->window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  cfg.width, cfg.height, flags);
    if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) break;
    error = w->window_ ? std::string("OpenGL 3.3 context: ") + SDL_GetError()
                       : std::string("SDL window: ") + SDL_GetError();
    if (w->window_) SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
    if (samples == 0) return nullptr;
  }
  error.clear();
  SDL_GL_MakeCurrent(w->window_, w->context_);
  SDL_GL_SetSwapInterval(cfg.vsync && !cfg.offscreen ? 1 : 0);
  return w;
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  // SDL's video stays up for the rest of the process: unloading the GL driver between windows
  // (tests, benchmarks) costs a reload and leaves the driver's own allocations behind.
}

void SdlWindow::DrawableSize(int& w, int& h) const {
  SDL_GL_GetDrawableSize(window_, &w, &h);
}
void SdlWindow::WindowSize(int& w, int& h) const {
  SDL_GetWindowSize(window_, &w, &h);
}
void SdlWindow::Swap() {
  SDL_GL_SwapWindow(window_);
}

void SdlWindow::ToggleFullscreen() {
  if (offscreen_) return;
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace mc::detail
