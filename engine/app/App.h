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
#include <optional>
#include <string>

#include "engine/harness/BotSenses.h"
#include "engine/harness/RunStateAccess.h"

namespace mc {

struct AppOptions {
  // Names the data and cache folders and starts every message on stderr.
  std::string name = "mechcity";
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
};

struct GameHooks {
  // Registers the scenes and loads the first one, once the world and its systems stand.
  std::function<void()> start;
  // How the scenario script and the state dump read and set the game's run state.
  RunStateAccess runState;
  // What the scenario's bot commands see of a level, and which controls they press.
  BotSenses bot;
};

// The process exit code: the game's own, 1 when a scenario check failed or the run could not
// start (no display, no data folder), 2 for a malformed script; each failure to start prints
// one clear line on stderr.
int RunApp(const AppOptions& options, const GameHooks& game);

}  // namespace mc
