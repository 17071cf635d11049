#include "apps/mechcity/GameApp.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/harness/EngineSystems.h"
#include "engine/harness/Monkey.h"
#include "engine/harness/ScriptRunner.h"
#include "engine/harness/StateDump.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Platform.h"
#include "engine/render/RenderSystem.h"
#include "game/flow/DevShortcuts.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelsContent.h"
#include "game/scenes/SoakRules.h"

namespace mc {

namespace fs = std::filesystem;

namespace {
fs::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return fs::path(xdg) / "mechcity";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "mechcity";
  return fs::current_path() / "mechcity-data";
}

// Where synthesised sounds are kept between runs.
fs::path CacheDir() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
    return fs::path(xdg) / "mechcity";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".cache" / "mechcity";
  return {};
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

  if (o.level) {
    // Content decides how many levels there are, so this check waits for it.
    int levels = LevelCount();
    if (*o.level >= levels) {
      std::cerr << "mechcity: --level: expected a level from 0 to " << levels - 1 << ", got "
                << *o.level << "\n";
      return 2;
    }
  }

  fs::path dataDir = o.dataDir.empty() ? DefaultDataDir() : fs::path(o.dataDir);
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    std::cerr << "mechcity: cannot create the data folder " << dataDir << ": " << ec.message()
              << "\n";
    return 1;
  }
  Log::OpenFile(dataDir / "mechcity.log");
  if (fs::path cache = CacheDir(); !cache.empty()) ClipLibrary::SetCacheFolder(cache / "audio");

  const bool realTimeRun = !o.headless && o.script.empty();
  std::unique_ptr<ScriptRunner> script;
  if (!o.script.empty()) {
    script = std::make_unique<ScriptRunner>(GameRunState());
    std::string error;
    if (!script->Load(o.script, error)) {
      std::cerr << "mechcity: " << error << "\n";
      return 2;
    }
  }

  const unsigned long long seed =
      o.seed ? *o.seed
             : static_cast<unsigned long long>(
                   std::chrono::steady_clock::now().time_since_epoch().count());
  std::unique_ptr<Monkey> monkey;
  if (o.monkeyEvents) {
    monkey = std::make_unique<Monkey>(GameSoakRules(), seed, *o.monkeyEvents);
    std::cout << "monkey: " << *o.monkeyEvents << " events, seed " << seed << std::endl;
  }

  World world;
  EngineSystems engine(
      world, EngineOptions{.headless = o.headless,
                           .frames = !o.screenshot.empty() || (script && script->wantsFrames()),
                           .captureAudio = !o.audioWav.empty()});
  if (!o.screenshot.empty())
    engine.platform().render().ScheduleScreenshot(o.screenshot, o.screenshotAt);
  world.settings().Open(dataDir / "settings.json");
  Random::InitState(seed);

  // The soak uses the testers' shortcuts too, so that levels also end by completion and death.
  DevShortcuts::enabled = o.dev || monkey;
  // Only a played window opens web pages; tests and scripted runs log the address instead.
  UrlOpener::UseDesktopOpener(realTimeRun);
  RegisterGameScenes();
  if (o.level)
    StartAtLevel(*o.level);
  else
    StartFromConsent();

  // Headless (and scripted) runs step a fixed 1/fps, so every run with the same seed and
  // input is identical. A played window follows the clock, capped at fps frames a second.
  using Clock = std::chrono::steady_clock;
  const float fixedDt = 1.f / static_cast<float>(o.fps);
  const auto frameBudget =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(fixedDt));
  auto last = Clock::now();
  while (!world.finished()) {
    if (realTimeRun)
      last += std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(engine.WaitWhileUnfocused()));
    if (script) script->BeforeFrame();
    if (monkey) monkey->BeforeFrame();
    if (o.quitAfter && Time::unscaledTime + 1e-9 >= *o.quitAfter) Application::Quit();
    float dt = fixedDt;
    if (realTimeRun) {
      auto now = Clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    auto frameStart = Clock::now();
    world.Step(dt);
    if (realTimeRun) std::this_thread::sleep_until(frameStart + frameBudget);
  }

  int code = world.exitCode();
  // A requested output that could not be written makes the run a failure.
  if (!o.dumpState.empty() && !WriteStateDump(o.dumpState, GameRunState()) && code == 0) code = 1;
  if (!o.audioWav.empty() && !engine.audio().WriteCapture(o.audioWav) && code == 0) code = 1;
  if (script) {
    std::cout << script->Summary() << std::endl;
    if (script->failed() > 0) code = 1;
  }
  if (monkey) {
    std::cout << monkey->Report() << std::endl;
    if (monkey->failed() || !monkey->done()) code = 1;
  }
  Log::CloseFile();
  return code;
}

}  // namespace mc
