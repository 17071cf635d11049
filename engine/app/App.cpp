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
    script->SetBotSenses(game.bot);
    std::string error;
    if (!script->Load(o.script, error)) {
      std::cerr << prefix << error << "\n";
      Log::CloseFile();
      return 2;
    }
  }

  World world;
  EngineSystems engine(
      world, EngineOptions{.headless = o.headless,
                           .frames = !o.screenshot.empty() || (script && script->wantsFrames()),
                           .captureAudio = !o.audioWav.empty()});
  if (fs::path cache = CacheFolder(o.name); !cache.empty())
    engine.nav().SetCacheFolder(cache / "nav");
  if (!o.screenshot.empty())
    engine.platform().render().ScheduleScreenshot(o.screenshot.string(), o.screenshotAt);
  world.settings().Open(dataDir / "settings.json");
  Random::InitState(o.seed ? *o.seed
                           : static_cast<unsigned long long>(
                                 std::chrono::steady_clock::now().time_since_epoch().count()));
  // Only a played window opens web pages; tests and scripted runs log the address instead.
  UrlOpener::UseDesktopOpener(realTimeRun);
  if (game.start) game.start();

  FrameLoop loop(world, engine.platform(),
                 FrameLoopOptions{.fps = o.fps, .realTime = realTimeRun, .quitAfter = o.quitAfter});
  loop.Run([&] {
    if (script) script->BeforeFrame();
  });

  if (!o.dumpState.empty()) WriteStateDump(o.dumpState, game.runState);
  if (!o.audioWav.empty()) engine.audio().WriteCapture(o.audioWav);
  int code = world.exitCode();
  if (script) {
    std::cout << script->Summary() << std::endl;
    if (script->failed() > 0) code = 1;
  }
  Log::CloseFile();
  return code;
}

}  // namespace mc
