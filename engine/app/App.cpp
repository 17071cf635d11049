#include "engine/app/App.h"

#include <chrono>
#include <iostream>
#include <memory>

#include "engine/app/EngineSystems.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/Platform.h"
#include "engine/app/UserFolders.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/harness/ScriptRunner.h"
#include "engine/harness/StateDump.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/RenderSystem.h"

namespace mc {

namespace fs = std::filesystem;

int RunApp(const AppOptions& o, const GameHooks& game) {
  const std::string prefix = o.name + ": ";
  if (!o.headless && !HasDisplay()) {
    std::cerr << prefix
              << "no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                 "run with --headless to play without a window\n";
    return 1;
  }

  fs::path dataDir = o.dataDir.empty() ? DefaultDataFolder(o.name) : o.dataDir;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    std::cerr << prefix << "cannot create the data folder " << dataDir << ": " << ec.message()
              << "\n";
    return 1;
  }
  Log::OpenFile(dataDir / (o.name + ".log"));
  if (fs::path cache = CacheFolder(o.name); !cache.empty())
    ClipLibrary::SetCacheFolder(cache / "audio");

  const bool realTimeRun = !o.headless && o.script.empty();
  std::unique_ptr<ScriptRunner> script;
  if (!o.script.empty()) {
    script = std::make_unique<ScriptRunner>(game.runState);
    std::string error;
    if (!script->Load(o.script, error)) {
      std::cerr << prefix << error << "\n";
      Log::CloseFile();
      return 2;
    }
  }

  const unsigned long long seed =
      o.seed ? *o.seed
             : static_cast<unsigned long long>(
                   std::chrono::steady_clock::now().time_since_epoch().count());
  std::unique_ptr<Monkey> monkey;
  if (o.monkeyEvents) {
    monkey = std::make_unique<Monkey>(game.soakRules ? game.soakRules() : MonkeyRules{}, seed,
                                      *o.monkeyEvents);
    std::cout << "monkey: " << *o.monkeyEvents << " events, seed " << seed << std::endl;
  }

  // On the heap: in a browser tab the frames go on after this call's stack is gone (the web
  // build's FrameLoop hands them to the page).
  auto ownedWorld = std::make_unique<World>();
  World& world = *ownedWorld;
  auto ownedEngine = std::make_unique<EngineSystems>(
      world, EngineOptions{.headless = o.headless,
                           .frames = !o.screenshot.empty() || (script && script->wantsFrames()),
                           .captureAudio = !o.audioWav.empty(),
                           .width = o.width,
                           .height = o.height,
                           .dev = o.dev});
  EngineSystems& engine = *ownedEngine;
  if (fs::path cache = CacheFolder(o.name); !cache.empty())
    engine.nav().SetCacheFolder(cache / "nav");
  if (!o.screenshot.empty())
    engine.platform().render().ScheduleScreenshot(o.screenshot.string(), o.screenshotAt);
  world.settings().Open(dataDir / "settings.json");
  Random::InitState(seed);
  // Only a played window opens web pages; tests and scripted runs log the address instead.
  UrlOpener::UseDesktopOpener(realTimeRun);
  if (game.start) game.start();

  FrameLoop loop(world, engine.platform(),
                 FrameLoopOptions{.fps = o.fps, .realTime = realTimeRun, .quitAfter = o.quitAfter});
  loop.Run([runner = script.get(), soak = monkey.get()] {
    if (runner) runner->BeforeFrame();
    if (soak) soak->BeforeFrame();
  });

  int code = world.exitCode();
  // A requested output that could not be written makes the run a failure.
  if (!o.dumpState.empty() && !WriteStateDump(o.dumpState, game.runState) && code == 0) code = 1;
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
