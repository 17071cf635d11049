#include "engine/render/detail/SdlWindow.h"

#include <cstdlib>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// WebGL names no renderer (GL_RENDERER says "WebKit WebGL") and a canvas keeps the attributes
// of its first context, so the browser is asked on a canvas of its own, before the game's
// context is made.
// clang-format off
EM_JS(int, mc_web_software_rasteriser, (), {
  var gl = document.createElement('canvas').getContext('webgl2');
  if (!gl) return 0;
  var info = gl.getExtension('WEBGL_debug_renderer_info');
  var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
  var lose = gl.getExtension('WEBGL_lose_context');
  if (lose) lose.loseContext();
  return /SwiftShader|llvmpipe|softpipe|Software Rasterizer/.test(name) ? 1 : 0;
});
// clang-format on
#endif

namespace mc::detail {

namespace {
// A driver that rasterises on the CPU pays for every sample of every pixel.
bool SoftwareRasteriser() {
#ifdef __EMSCRIPTEN__
  return mc_web_software_rasteriser() != 0;
#else
  using GetString = const unsigned char* (*)(unsigned int);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned int kRenderer = 0x1F01;  // GL_RENDERER
  const char* name = get ? reinterpret_cast<const char*>(get(kRenderer)) : nullptr;
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
    if (std::strstr(name, soft)) return true;
  return false;
#endif
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowConfig& cfg, std::string& error) {
  // Headless frames go through the offscreen driver unless the caller picked one (xvfb: x11).
  if (cfg.offscreen && !std::getenv("SDL_VIDEODRIVER"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // With no display to reach, SDL falls back to a driver that shows nothing: a played window
  // there would be a game running unseen.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!cfg.offscreen && driver &&
      (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) {
    error = std::string("no display to show a window on (SDL picked its ") + driver + " driver)";
    return nullptr;
  }
  if (!cfg.offscreen) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
#ifdef __EMSCRIPTEN__
  // The browser's WebGL 2 is OpenGL ES 3.0.
  const bool gles = true;
#else
  const bool gles = cfg.gles;
#endif
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  // A played window starts hidden: the one kept is shown once its context, samples and swap
  // interval are settled, so the player (and a window manager) sees one window map once.
  if (!cfg.offscreen) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
  if (cfg.fullscreen && !cfg.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  auto w = std::unique_ptr<SdlWindow>(new SdlWindow());
  w->offscreen_ = cfg.offscreen;
  w->fullscreen_ = cfg.fullscreen && !cfg.offscreen;
  // A played window asks for 4x multisampling and does without if the driver has none;
  // offscreen frames stay single-sampled so tests read exact pixels.
  int wanted = cfg.offscreen ? 0 : 4;
#ifdef __EMSCRIPTEN__
  // A page's canvas cannot be made again without its samples: decided before it has a context.
  if (wanted > 0 && SoftwareRasteriser()) wanted = 0;
#endif
  for (int samples : {wanted, 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    w->window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  cfg.width, cfg.height, flags);
    if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
    // On a software rasteriser four samples would cost four times the pixels; the UI's edges
    // are smoothed by its shader either way. The sample count belongs to the window's pixel
    // format, so the hidden window is made again without them.
    if (w->context_ && samples > 0 && SoftwareRasteriser()) {
      SDL_GL_DeleteContext(w->context_);
      SDL_DestroyWindow(w->window_);
      w->context_ = nullptr;
      w->window_ = nullptr;
      continue;
    }
    if (w->context_) break;
    error = w->window_
                ? std::string(cfg.gles ? "OpenGL ES 3.0 context: " : "OpenGL 3.3 context: ") +
                      SDL_GetError()
                : std::string("SDL window: ") + SDL_GetError();
    if (w->window_) SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
    if (samples == 0) return nullptr;
  }
  error.clear();
  SDL_GL_MakeCurrent(w->window_, w->context_);
  if (cfg.vsync && !cfg.offscreen)
    w->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  else
    SDL_GL_SetSwapInterval(0);
  if (!cfg.offscreen) SDL_ShowWindow(w->window_);
  return w;
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  // SDL's video stays up for the rest of the process: unloading the GL driver between windows
  // (tests, benchmarks) costs a reload and leaves the driver's own allocations behind.
}

double SdlWindow::refreshRate() const {
  SDL_DisplayMode mode;
  if (offscreen_ || SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0.0;
  return mode.refresh_rate > 0 ? static_cast<double>(mode.refresh_rate) : 0.0;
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
