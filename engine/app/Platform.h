#pragma once
// The window, the renderer and the devices of one run (EngineSystems makes it):
//
//   auto platform = Platform::Create({.headless = args.headless, .frames = !shot.empty()});
//   platform->Install(world);           // devices, UI events, rendering
//   if (!shot.empty()) platform->render().ScheduleScreenshot(shot, shotAt);
//   // FrameLoop steps the world, leaving out platform->TakePausedSeconds().
//
// Headless without frames makes no window at all; headless with frames renders through SDL's
// offscreen video driver (EGL, no display needed).
#include <memory>
#include <string>

namespace mc {

class EventSystem;
class RenderSystem;
class World;

struct PlatformOptions {
  bool headless = false;
  // Headless runs that need pixels (screenshots, frame tests) get an offscreen GL context.
  bool frames = false;
  int width = 1280;
  int height = 720;
  bool vsync = true;
  bool fullscreen = false;
  std::string title = "Mech City";
  // Testers' keys: F3 frame times, F4 the reflection panel.
  bool dev = false;
  // Render through OpenGL ES 3.0 (as phones and browsers will), for checking the renderer there.
  bool gles = false;
};

class Platform {
 public:
  // Never null: when no window or GL context can be made it logs why and runs without.
  static std::unique_ptr<Platform> Create(const PlatformOptions& options);
  ~Platform();

  // Adds the device, UI event and render systems to the world (in that order), and removes them.
  void Install(World& world);
  void Uninstall();

  bool hasWindow() const;
  bool hasGpu() const;
  // Why there is no GPU when one was asked for; empty otherwise.
  const std::string& error() const { return error_; }
  RenderSystem& render() { return *render_; }
  EventSystem& events() { return *events_; }

  // While the window has lost focus, waits (handling window events) until it is back or the
  // game quits. Returns the seconds spent waiting, which the caller leaves out of frame time.
  // The device step at the start of each frame also waits like this, by itself.
  double WaitWhileUnfocused();
  // Seconds the frames spent waiting for focus since the last call (leave them out of dt).
  double TakePausedSeconds();
  bool focused() const;
  void ToggleFullscreen();
  // The display's refresh rate (0 when unknown, and headless), and whether the window presents
  // in step with it.
  double refreshRate() const;
  bool vsync() const;

 private:
  struct Impl;
  Platform();
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<RenderSystem> render_;
  std::unique_ptr<EventSystem> events_;
  World* world_ = nullptr;
  std::string error_;
};

}  // namespace mc
