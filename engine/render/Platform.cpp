/*
 * Ties the window, its events, the UI event system and the renderer to a world. Create builds the
 * parts and falls back to drawing nothing if the window or renderer fails; Install lends them to
 * one world at a time as systems. The platform keeps ownership throughout, so Uninstall must run
 * while that world still exists. Both the frame pump and the unfocused wait send events through
 * DeviceSystem's Handle, which keeps the focus flag they share.
 */
#include "engine/render/Platform.h"

#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/detail/InputSdl.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/detail/GlRenderer.h"
#include "engine/render/detail/SdlWindow.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

namespace mc {

namespace {
// Pumps the window's events at the start of each frame: input, resize, focus, close, F11.
class DeviceSystem : public System {
 public:
  explicit DeviceSystem(detail::SdlWindow* w, Platform* p) : window(w), platform(p) {}
  void BeginFrame() override {
    // Events are drained first, so a focus loss in this batch pauses the game before the frame
    // goes on.
    Pump();
    // A window in the background holds the game still until the player comes back.
    if (!focused) pausedSeconds += platform->WaitWhileUnfocused();
  }
  void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
  }
  void Handle(const SDL_Event& e) {
    int w = 0, h = 0, pw = 0, ph = 0;
    window->WindowSize(w, h);
    window->DrawableSize(pw, ph);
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
            focused = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused = true;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED: {
            int dw = 0, dh = 0;
            // Read again as drawable pixels, which can outnumber window units on high-density
            // displays; Screen works in pixels.
            window->DrawableSize(dw, dh);
            Screen::SetSize(dw, dh);
            break;
          }
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
        // Key repeats are ignored, so holding F11 toggles once.
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
          window->ToggleFullscreen();
          Screen::fullScreen = window->fullscreen();
        }
        break;
      default:
        break;
    }
    // Input sees every event, including those handled above, along with both sizes as they were
    // read at the top.
    detail::InputSdlHandleEvent(e, w, h, pw, ph);
  }
  void RequestQuit() {
    focused = true;  // never wait for focus once closing
    // A close can arrive as both a window event and SDL_QUIT; only the first asks the application
    // to quit.
    if (World::exists() && !World::current().quitRequested()) Application::Quit(0);
  }

  detail::SdlWindow* window;
  Platform* platform;
  bool focused = true;
  double pausedSeconds = 0.0;
};
}  // namespace

struct Platform::Impl {
  std::unique_ptr<detail::SdlWindow> window;
  std::unique_ptr<DeviceSystem> devices;
};

Platform::Platform() : impl_(std::make_unique<Impl>()) {}

Platform::~Platform() {
  // The world holds plain pointers to these systems, so they are withdrawn before anything is
  // destroyed.
  Uninstall();
  render_.reset();  // GL objects go while the context is still there
  if (impl_->window) detail::InputSdlShutdown();
  // The device system points at the window, so it goes first.
  impl_->devices.reset();
  impl_->window.reset();
}

std::unique_ptr<Platform> Platform::Create(const PlatformOptions& o) {
  std::unique_ptr<Platform> p(new Platform());
  std::unique_ptr<detail::RenderBackend> backend;
  Screen::SetSize(o.width, o.height);
  // A headless run opens an offscreen window only when frames are wanted; otherwise no window or
  // device system exists.
  if (!o.headless || o.frames) {
    detail::WindowConfig cfg;
    cfg.title = o.title;
    cfg.width = o.width;
    cfg.height = o.height;
    cfg.offscreen = o.headless;
    cfg.vsync = o.vsync;
    cfg.fullscreen = o.fullscreen;
    p->impl_->window = detail::SdlWindow::Open(cfg, p->error_);
    if (p->impl_->window) {
      // If this renderer is not ok, backend stays null but the window and its event pump remain.
      auto gl = std::make_unique<detail::GlRenderer>(p->impl_->window.get());
      if (gl->ok()) {
        backend = std::move(gl);
      } else {
        p->error_ = "the renderer's shaders did not build";
      }
      int dw = 0, dh = 0;
      p->impl_->window->DrawableSize(dw, dh);
      Screen::SetSize(dw, dh);
      Screen::fullScreen = p->impl_->window->fullscreen();
      p->impl_->devices = std::make_unique<DeviceSystem>(p->impl_->window.get(), p.get());
      if (!o.headless) detail::InputSdlInit();
    }
    if (!backend) Log::Error("render: no OpenGL 3.3 renderer (" + p->error_ + "); drawing nothing");
  }
  // A null backend is allowed here: RenderSystem puts a do-nothing one in its place.
  p->render_ = std::make_unique<RenderSystem>(std::move(backend));
  // Offscreen frames cost time; headless runs draw only the frames someone asked for.
  p->render_->drawEveryFrame = !o.headless;
  p->events_ = std::make_unique<EventSystem>();
  return p;
}

void Platform::Install(World& world) {
  // Leaves any earlier world first, so the systems are never installed in two at once.
  Uninstall();
  world_ = &world;
  if (impl_->devices) world.AddSystem(impl_->devices.get());
  world.AddSystem(events_.get());
  world.AddSystem(render_.get());
}

void Platform::Uninstall() {
  if (!world_) return;
  if (impl_->devices) world_->RemoveSystem(impl_->devices.get());
  world_->RemoveSystem(events_.get());
  world_->RemoveSystem(render_.get());
  world_ = nullptr;
}

double Platform::TakePausedSeconds() {
  if (!impl_->devices) return 0.0;
  double s = impl_->devices->pausedSeconds;
  // Reading resets the total, so each paused second is handed out once.
  impl_->devices->pausedSeconds = 0.0;
  return s;
}

bool Platform::hasWindow() const {
  return impl_->window && !impl_->window->offscreen();
}
bool Platform::hasGpu() const {
  return render_->hasGpu();
}
bool Platform::focused() const {
  // Without a device system nothing can report a focus loss, so the run counts as focused.
  return !impl_->devices || impl_->devices->focused;
}

void Platform::ToggleFullscreen() {
  if (!impl_->window) return;
  impl_->window->ToggleFullscreen();
  Screen::fullScreen = impl_->window->fullscreen();
}

double Platform::WaitWhileUnfocused() {
  DeviceSystem* d = impl_->devices.get();
  // Offscreen windows never wait, as no player could bring the focus back.
  if (!d || d->focused || !hasWindow()) return 0.0;
  auto start = std::chrono::steady_clock::now();
  // Release whatever was held, so nothing keeps firing while the player is away.
  events_->ReleaseAll();
  // Ends on regained focus, on a close request, which sets the focus flag too, or when the world
  // is already quitting.
  while (!d->focused && !(World::exists() && World::current().quitRequested())) {
    SDL_Event e;
    // Sleeps until an event comes, but for at most 100 ms, so the quit check above still runs
    // about ten times a second.
    if (SDL_WaitEventTimeout(&e, 100)) d->Handle(e);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace mc
