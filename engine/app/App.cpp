/*
 * Takes one run of a game from its options to a process exit code. What can refuse the run early
 * (display, data folder, lock, script, recording) is checked before the world and the engine are
 * built. Settings, seed and clock are then put in place before the game's start hook, so its first
 * scene already sees them. The frame loop steps the world until it finishes, through the recorder
 * or replayer when there is one, and the outcomes are folded into the exit code at the end.
 */
#include "engine/app/App.h"

#include <chrono>
#include <iostream>
#include <memory>

#include "engine/app/EngineSystems.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/Platform.h"
#include "engine/app/RunRecording.h"
#include "engine/app/UserFolders.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/harness/Monkey.h"
#include "engine/harness/ScriptRunner.h"
#include "engine/harness/StateDump.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Screen.h"

namespace mc {

namespace fs = std::filesystem;

// Returns before the log file is opened just leave; every return after that closes the log first,
// and a new early exit must do the same.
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
  // With an error_code this does not throw, and a folder that already exists is no error.
  fs::create_directories(dataDir, ec);
  if (ec) {
    std::cerr << prefix << "cannot create the data folder " << dataDir << ": " << ec.message()
              << "\n";
    return 1;
  }
  // Before anything is written there: the log, the settings.
  DataFolderLock folderLock;
  std::string lockProblem;
  const DataFolderLock::Result locked = folderLock.Acquire(dataDir, o.name + ".lock", lockProblem);
  // Busy ends the run before the log is opened, so the log of the run that holds the folder is
  // left alone. Unsupported goes on, with a warning that waits until there is a log file to take
  // it.
  if (locked == DataFolderLock::Result::Busy) {
    std::cerr << o.folderInUseMessage << "\n";
    return 1;
  }
  Log::OpenFile(dataDir / (o.name + ".log"));
  if (locked == DataFolderLock::Result::Unsupported)
    Log::Warning("the data folder cannot be locked (" + lockProblem +
                 "); another run on it would not be kept out");
  if (fs::path cache = CacheFolder(o.name); !cache.empty())
    ClipLibrary::SetCacheFolder(cache / "audio");

  // A replay in a window still counts as real time here, which is why the web page opener below
  // tests for a replayer as well.
  const bool realTimeRun = !o.headless && o.script.empty();
  std::unique_ptr<ScriptRunner> script;
  if (!o.script.empty()) {
    script = std::make_unique<ScriptRunner>(game.runState);
    // The game's commands are added before Load, so they are known by the time the script is read.
    if (game.scriptCommands) script->AddCommands(game.scriptCommands());
    std::string error;
    if (!script->Load(o.script, error)) {
      std::cerr << prefix << error << "\n";
      Log::CloseFile();
      return 2;
    }
  }

  // A recording of a script keeps what the script does to the devices: nothing else replays.
  if (!o.record.empty() && script)
    if (int line = script->FirstLineBeyondDevices()) {
      // The line number is non-zero only when the script does more than drive devices; 0 lets the
      // run go on.
      std::cerr << prefix << "--record keeps the keys, pad buttons and axes a script drives; "
                << o.script.string() << " line " << line
                << " does more, which a replay could not repeat\n";
      Log::CloseFile();
      return 2;
    }
  std::string error;
  RunStart replayed;
  // `replayed` is filled in only for a replay, so each later use of it is guarded by o.replay or
  // replayer.
  if (o.replay && !ReadRunStart(*o.replay, replayed, error)) {
    std::cerr << prefix << "the recording's start: " << error << " (a recording of --record)\n";
    Log::CloseFile();
    return 2;
  }
  // Both listen from before the window opens: a pad plugged in at start is the first input.
  std::unique_ptr<RunRecorder> recorder;
  // Made here but opened further down, because the start it writes needs the seed, the settings
  // and the final screen size.
  if (!o.record.empty()) recorder = std::make_unique<RunRecorder>();
  std::unique_ptr<RunReplayer> replayer;
  if (o.replay) replayer = std::make_unique<RunReplayer>(*o.replay);
  const int fps = o.replay ? replayed.fps : o.fps;

  std::unique_ptr<Monkey> monkey;

  // On the heap: in a browser tab the frames go on after this call's stack is gone (the web
  // build's FrameLoop hands them to the page).
  auto ownedWorld = std::make_unique<World>();
  World& world = *ownedWorld;
  // Declared after the world it refers to, so it is destroyed first and can still take its systems
  // out of a living world.
  auto ownedEngine = std::make_unique<EngineSystems>(
      world, EngineOptions{.headless = o.headless,
                           .frames = !o.screenshot.empty() || (script && script->wantsFrames()),
                           .captureAudio = !o.audioWav.empty(),
                           .width = o.width,
                           .height = o.height,
                           .dev = o.dev});
  EngineSystems& engine = *ownedEngine;
  // A played game without its window would run unseen (a display that does not answer, no
  // OpenGL 3.3): the player is told why instead.
  if (!o.headless && !engine.platform().hasWindow()) {
    std::cerr << prefix << "cannot open the game's window (" << engine.platform().error()
              << "); run with --headless to play without a window\n";
    Log::CloseFile();
    return 1;
  }
  if (fs::path cache = CacheFolder(o.name); !cache.empty())
    engine.nav().SetCacheFolder(cache / "nav");
  if (!o.screenshot.empty())
    engine.platform().render().ScheduleScreenshot(o.screenshot.string(), o.screenshotAt);
  if (replayer) {
    // The recorded settings, in a folder of their own (with what is kept beside them): a replay
    // leaves the player's alone.
    const fs::path file = dataDir / "replay" / "settings.json";
    // The settings file of an earlier replay is deleted so that none of its values leak into this
    // one. A missing file is no error, and the recorded values go in only after the store is open
    // on the new file.
    fs::create_directories(file.parent_path(), ec);
    fs::remove(file, ec);
    world.settings().Open(file);
    RestoreSettings(replayed.settings, world.settings(), error);
    // Replaces the size the platform set from its own window, so the run sees the recorded screen.
    Screen::SetSize(replayed.screenWidth, replayed.screenHeight);
    replayer->SetUi(&engine.platform().events());
  } else {
    world.settings().Open(dataDir / "settings.json");
  }
  // The recording's seed wins, then the given one, then clock ticks: with a seed of 7 and a
  // recording made with 42, the run uses 42. A given seed of 0 counts, since the test is whether
  // the optional holds a value.
  const unsigned long long seed =
      o.replay ? replayed.seed
      : o.seed ? *o.seed
               : static_cast<unsigned long long>(
                     std::chrono::steady_clock::now().time_since_epoch().count());
  Random::InitState(seed);
  if (o.monkeyEvents) {
    monkey = std::make_unique<Monkey>(game.soakRules ? game.soakRules() : MonkeyRules{}, seed,
                                      *o.monkeyEvents);
    // Printed so that a soak with a seed taken from the clock can be repeated.
    std::cout << "monkey: " << *o.monkeyEvents << " events, seed " << seed << std::endl;
  }
  std::unique_ptr<RunClock> clock;
  if (recorder || replayer) {
    // A replay starts from the recorded microseconds, a recording from the system time now, which
    // is then stored in its start.
    clock = std::make_unique<RunClock>(
        replayer ? replayed.clockMicroseconds
                 : std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count());
    DeviceClock::Use(clock.get());
  }
  if (recorder) {
    // Taken before the game starts, so the snapshot holds the settings as opened and not as the
    // game changes them.
    nlohmann::json start{{"seed", seed},
                         {"fps", fps},
                         {"headless", o.headless},
                         {"realTime", realTimeRun},
                         {"screen", {Screen::width, Screen::height}},
                         {"clock", clock->startMicroseconds()},
                         {"settings", SettingsSnapshot(world.settings())},
                         {"game", o.startOptions}};
    if (!recorder->Open(o.record, start, 1.f / static_cast<float>(fps), error)) {
      std::cerr << prefix << error << "\n";
      Log::CloseFile();
      return 1;
    }
  }
  // Only a played window opens web pages; tests, scripted runs and replays log the address.
  UrlOpener::UseDesktopOpener(realTimeRun && !replayer);
  if (game.start) game.start();

  FrameLoop loop(world, engine.platform(),
                 FrameLoopOptions{.fps = fps, .realTime = realTimeRun, .quitAfter = o.quitAfter});
  if (RunRecorder* r = recorder.get())
    loop.SetStepThrough(
        [r](float dt, const std::function<void(float)>& step) { r->Step(dt, step); });
  if (RunReplayer* r = replayer.get())
    loop.SetStepThrough(
        [r](float dt, const std::function<void(float)>& step) { r->Step(dt, step); });
  // Plain pointers are captured because std::function needs a copyable callable, which a captured
  // unique_ptr would prevent. The owners are declared before the loop and outlive it.
  loop.Run([runner = script.get(), soak = monkey.get()] {
    if (runner) runner->BeforeFrame();
    if (soak) soak->BeforeFrame();
  });
  // A failed output turns only a 0 into 1, while an incomplete replay, a failed script check or a
  // failed soak sets 1 over any code. If the game exits with 3, a failed state dump leaves 3, but
  // a failed script check makes it 1.
  int code = world.exitCode();
  if (recorder && !recorder->Finish(error)) {
    std::cerr << prefix << error << "\n";
    if (code == 0) code = 1;
  }
  // A requested output that could not be written makes the run a failure.
  if (!o.dumpState.empty() && !WriteStateDump(o.dumpState, game.runState) && code == 0) code = 1;
  // The write comes before the test of `code`, so the capture is written even when the run has
  // already failed.
  if (!o.audioWav.empty() && !engine.audio().WriteCapture(o.audioWav) && code == 0) code = 1;
  if (replayer && !replayer->complete()) {
    std::cerr << prefix << "the replay ended at frame " << replayer->framesPlayed()
              << ", its recording at frame " << o.replay->lastFrame
              << ": this run did not repeat the recorded one\n";
    code = 1;
  }
  if (script) {
    std::cout << script->Summary() << std::endl;
    if (script->failed() > 0) code = 1;
  }
  if (monkey) {
    std::cout << monkey->Report() << std::endl;
    // A soak cut short, by quitAfter for example, is a failure too, even if nothing went wrong
    // until then.
    if (monkey->failed() || !monkey->done()) code = 1;
  }
  Log::CloseFile();
  return code;
}

}  // namespace mc
