#pragma once
// One run of a game on the engine, from start to exit code: the data folder and the log, the
// world and every engine system, the settings store, the random seed, the scenario script,
// the frame loop, and what is written when the run ends (state dump, audio capture, the
// script's summary). The game brings its scenes and its run state:
//
//   return RunApp(options, {.start = [] { RegisterGameScenes(); StartFromConsent(); },
//                           .runState = GameRunState()});
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/harness/Monkey.h"
#include "engine/harness/RunStateAccess.h"
#include "engine/harness/ScriptCommands.h"
#include "engine/input/InputTape.h"

namespace mc {

struct AppOptions {
  // Names the data and cache folders and starts every message on stderr.
  std::string name = "mechcity";
  // The one line a second run on a data folder in use prints before it exits.
  std::string folderInUseMessage = "The game is already running with this data folder";
  bool headless = false;
  std::filesystem::path dataDir;  // empty: DefaultDataFolder(name)
  std::optional<unsigned long long> seed;
  int fps = 60;
  std::filesystem::path script;
  std::filesystem::path dumpState;
  std::optional<double> quitAfter;
  std::filesystem::path screenshot;
  double screenshotAt = 0.0;
  std::filesystem::path audioWav;
  // A monkey soak of this many events instead of a player (headless).
  std::optional<long long> monkeyEvents;
  // The window's (or the headless frames') size in pixels.
  int width = 1280;
  int height = 720;
  // Testers' keys: F3 frame times, F4 the reflection panel.
  bool dev = false;
  // --record: the run's start and every device event and frame length, written to this file as
  // the run goes. A script may drive the devices only (keys, pad, axes), so that it replays.
  std::filesystem::path record;
  // What the game adds to a recording's start: its own options (the level, the developer keys).
  nlohmann::json startOptions = nlohmann::json::object();
  // --replay: a recording (InputTape::Read) to play in place of the devices. Its seed, frame
  // rate, screen, clock and stored settings are the run's; the caller has applied its own start
  // options. The settings live in the data folder's "replay" folder, so a replay never touches
  // the player's own.
  std::shared_ptr<const InputTape> replay;
};

struct GameHooks {
  // Registers the scenes and loads the first one, once the world and its systems stand.
  std::function<void()> start;
  // How the scenario script and the state dump read and set the game's run state.
  RunStateAccess runState;
  // The game's own scenario commands (its play-through bot), made when a script runs.
  std::function<std::shared_ptr<ScriptCommandSet>()> scriptCommands;
  // What a monkey soak presses, avoids and checks in this game.
  std::function<MonkeyRules()> soakRules;
};

// The process exit code: the game's own, 1 when a scenario check or the soak failed, a requested
// output could not be written, the run could not start (no display, no data folder, another run
// holds the data folder) or a replay
// did not reach its recording's end, 2 for a malformed script or recording; each failure prints
// one clear line on stderr.
int RunApp(const AppOptions& options, const GameHooks& game);

}  // namespace mc
