/*
 * Builds and owns the window, the device input, the UI events and the renderer, and lends them to
 * a world as systems. Create returns a usable object even when the window or the renderer fails:
 * the reason is kept and logged, and the render system gets no backend. The world holds plain
 * pointers to what is owned here, so the systems must leave it before they are destroyed.
 */
#include "engine/app/Platform.h"

#include "engine/app/detail/DevKeys.h"
#include "engine/app/detail/DeviceSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/detail/InputSdl.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/detail/GlBackend.h"
#include "engine/render/detail/SdlWindow.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

namespace mc {

// `window` stays null when no pixels are wanted or opening failed, `devices` exists only along
// with a window, and `devKeys` only in dev runs. The methods below test for null accordingly.
struct Platform::Impl {
  std::unique_ptr<detail::SdlWindow> window;
  std::unique_ptr<detail::DeviceSystem> devices;
  std::unique_ptr<detail::DevKeys> devKeys;
};

Platform::Platform() : impl_(std::make_unique<Impl>()) {}

// The order matters: the systems leave the world while they still exist, and the window goes last
// because the renderer and the devices depend on it.
Platform::~Platform() {
  Uninstall();
  render_.reset();  // GL objects go while the context is still there
  if (impl_->window) detail::InputSdlShutdown();
  impl_->devices.reset();
  impl_->window.reset();
}

std::unique_ptr<Platform> Platform::Create(const PlatformOptions& o) {
  std::unique_ptr<Platform> p(new Platform());
  std::unique_ptr<detail::RenderBackend> backend;
  p->events_ = std::make_unique<EventSystem>();
  Screen::SetSize(o.width, o.height);
  // A headless run that wants frames gets an offscreen window. One that does not skips this block,
  // so its missing backend is not logged as an error.
  if (!o.headless || o.frames) {
    detail::WindowConfig cfg;
    cfg.title = o.title;
    cfg.width = o.width;
    cfg.height = o.height;
    cfg.offscreen = o.headless;
    cfg.vsync = o.vsync;
    cfg.fullscreen = o.fullscreen;
    cfg.gles = o.gles;
    p->impl_->window = detail::SdlWindow::Open(cfg, p->error_);
    if (p->impl_->window) {
      backend = detail::CreateGlRenderer(*p->impl_->window);
      if (!backend) p->error_ = "the renderer's shaders did not build";
      int dw = 0, dh = 0;
      // The drawable size can differ from the one asked for: on a high-density display a 1280x720
      // window may have 2560x1440 pixels.
      p->impl_->window->DrawableSize(dw, dh);
      Screen::SetSize(dw, dh);
      Screen::fullScreen = p->impl_->window->fullscreen();
      p->impl_->devices = std::make_unique<detail::DeviceSystem>(*p->impl_->window, *p->events_);
      if (!o.headless) detail::InputSdlInit();
    }
    // Named as the player's system knows it: a browser offers WebGL 2, a desktop OpenGL.
#ifdef __EMSCRIPTEN__
    const char* api = "WebGL 2";
#else
    const char* api = o.gles ? "OpenGL ES 3.0" : "OpenGL 3.3";
#endif
    if (!backend)
      Log::Error(std::string("render: no ") + api + " renderer (" + p->error_ +
                 "); drawing nothing");
  }
  p->render_ = std::make_unique<RenderSystem>(std::move(backend));
  // Offscreen frames cost time; headless runs draw only the frames someone asked for.
  p->render_->drawEveryFrame = !o.headless;
  if (o.dev) p->impl_->devKeys = std::make_unique<detail::DevKeys>(*p->render_);
  return p;
}

// Uninstalling first keeps a second call from adding the systems twice. They are added in frame
// order: devices, UI events, dev keys, then drawing.
void Platform::Install(World& world) {
  Uninstall();
  world_ = &world;
  if (impl_->devices) world.AddSystem(impl_->devices.get());
  world.AddSystem(events_.get());
  if (impl_->devKeys) world.AddSystem(impl_->devKeys.get());
  world.AddSystem(render_.get());
}

// Does nothing when not installed, so the destructor may call it after an explicit Uninstall.
void Platform::Uninstall() {
  if (!world_) return;
  if (impl_->devices) world_->RemoveSystem(impl_->devices.get());
  world_->RemoveSystem(events_.get());
  if (impl_->devKeys) world_->RemoveSystem(impl_->devKeys.get());
  world_->RemoveSystem(render_.get());
  world_ = nullptr;
}

double Platform::TakePausedSeconds() {
  return impl_->devices ? impl_->devices->TakePausedSeconds() : 0.0;
}

bool Platform::hasWindow() const {
  return impl_->window && !impl_->window->offscreen();
}
bool Platform::hasGpu() const {
  return render_->hasGpu();
}
// Without devices the answer is true, so a run with no window counts as focused.
bool Platform::focused() const {
  return !impl_->devices || impl_->devices->focused();
}

void Platform::ToggleFullscreen() {
  if (!impl_->window) return;
  impl_->window->ToggleFullscreen();
  // Read back from the window and not simply flipped, so the flag stays right if the switch did
  // not happen.
  Screen::fullScreen = impl_->window->fullscreen();
}

// 0 means unknown, which FramePacer takes as no refresh rate to rely on.
double Platform::refreshRate() const {
  return impl_->window ? impl_->window->refreshRate() : 0.0;
}

bool Platform::vsync() const {
  return impl_->window && impl_->window->vsync();
}

double Platform::WaitWhileUnfocused() {
  return impl_->devices ? impl_->devices->WaitWhileUnfocused() : 0.0;
}

}  // namespace mc
