#include "apps/mechcity/GameApp.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/harness/ScriptRunner.h"
#include "engine/harness/StateDump.h"
#include "engine/input/Input.h"
#include "game/scenes/GameScenes.h"

namespace mc {

namespace fs = std::filesystem;

namespace {
fs::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "mechcity";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "mechcity";
  return fs::current_path() / "mechcity-data";
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}
}  // namespace

int RunGame(const Options& o) {
  if (!o.headless && !HasDisplay()) {
    std::cerr << "mechcity: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                 "run with --headless to play without a window\n";
    return 1;
  }

  fs::path dataDir = o.dataDir.empty() ? DefaultDataDir() : fs::path(o.dataDir);
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    std::cerr << "mechcity: cannot create the data folder " << dataDir << ": " << ec.message() << "\n";
    return 1;
  }
  Log::OpenFile(dataDir / "mechcity.log");

  World world;
  InputSystem input;
  world.AddSystem(&input);
  world.settings().Open(dataDir / "settings.json");
  Random::InitState(o.seed ? *o.seed
                           : static_cast<unsigned long long>(
                                 std::chrono::steady_clock::now().time_since_epoch().count()));

  std::unique_ptr<ScriptRunner> script;
  if (!o.script.empty()) {
    script = std::make_unique<ScriptRunner>(GameRunState());
    std::string error;
    if (!script->Load(o.script, error)) {
      std::cerr << "mechcity: " << error << "\n";
      return 2;
    }
  }
  if (!o.headless) Log::Info("the window is not available in this build yet; running headless");

  RegisterGameScenes();
  if (o.level) StartAtLevel(*o.level);
  else StartFromConsent();

  const float dt = 1.f / static_cast<float>(o.fps);
  const bool realTime = !o.headless && !script;
  auto next = std::chrono::steady_clock::now();
  while (!world.finished()) {
    if (script) script->BeforeFrame();
    if (o.quitAfter && Time::unscaledTime + 1e-9 >= *o.quitAfter) Application::Quit();
    world.Step(dt);
    if (realTime) {
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(dt));
      std::this_thread::sleep_until(next);
    }
  }

  if (!o.dumpState.empty()) WriteStateDump(o.dumpState, GameRunState());
  int code = world.exitCode();
  if (script) {
    std::cout << script->Summary() << std::endl;
    if (script->failed() > 0) code = 1;
  }
  Log::CloseFile();
  return code;
}

}  // namespace mc
