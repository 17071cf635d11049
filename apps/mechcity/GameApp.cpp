/*
 * Turns parsed options into one run of the engine's app layer. RunGame works on its own copy of
 * the options: a replay tape, if named, first overwrites the level and developer keys, then the
 * level is checked against the content, and only then are the options copied into AppOptions. The
 * game's own side goes along as hooks. An unreadable tape or a level out of range prints one line
 * and returns 2 before RunApp is reached.
 */
#include "apps/mechcity/GameApp.h"

#include <iostream>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "game/bot/BotScriptCommands.h"
#include "game/bot/GameBotSenses.h"
#include "game/flow/DevShortcuts.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelModels.h"
#include "game/scenes/SoakRules.h"

namespace mc {

namespace {
// A replay starts the game as its recording did: the level and the developer keys.
bool UseRecordedStart(const InputTape& tape, Options& o, std::string& error) {
  const nlohmann::json game =
      tape.start.contains("game") ? tape.start["game"] : nlohmann::json::object();
  // Cleared first, so that a --level given beside --replay does not survive when the recording has
  // none or a null one.
  o.level.reset();
  if (game.contains("level") && !game["level"].is_null()) {
    // The type test comes first because get<int>() throws on a string, which would bypass the
    // error line.
    if (!game["level"].is_number_integer() || game["level"].get<int>() < 0) {
      error = "\"level\", a level number from 0";
      return false;
    }
    o.level = game["level"].get<int>();
  }
  // A missing or non-boolean "dev" counts as false, whereas a bad level refuses the tape.
  o.dev = game.contains("dev") && game["dev"].is_boolean() && game["dev"].get<bool>();
  return true;
}
}  // namespace

int RunGame(const Options& given) {
  Options o = given;
  std::shared_ptr<InputTape> tape;
  if (!o.replay.empty()) {
    tape = std::make_shared<InputTape>();
    std::string error;
    if (!InputTape::Read(o.replay, *tape, error)) {
      std::cerr << "mechcity: " << error << "\n";
      return 2;
    }
    if (!UseRecordedStart(*tape, o, error)) {
      std::cerr << "mechcity: " << o.replay << ": the recording's start: " << error << "\n";
      return 2;
    }
  }
  if (o.level) {
    // Content decides how many levels there are, so this check waits for it.
    int levels = LevelCount();
    // Levels count from 0: with 12 of them, 11 passes and 12 is refused, whether it came from the
    // command line or a tape.
    if (*o.level >= levels) {
      std::cerr << "mechcity: --level: expected a level from 0 to " << levels - 1 << ", got "
                << *o.level << "\n";
      return 2;
    }
  }

  AppOptions app;
  app.name = "mechcity";
  app.folderInUseMessage = "Mech City is already running with this data folder";
  app.headless = o.headless;
  app.dataDir = o.dataDir;
  app.seed = o.seed;
  app.fps = o.fps;
  app.script = o.script;
  app.dumpState = o.dumpState;
  app.quitAfter = o.quitAfter;
  app.screenshot = o.screenshot;
  app.screenshotAt = o.screenshotAt;
  app.audioWav = o.audioWav;
  app.monkeyEvents = o.monkeyEvents;
  app.width = o.width;
  app.height = o.height;
  app.dev = o.dev;
  app.record = o.record;
  app.replay = tape;
  app.startOptions = {{"level", o.level ? nlohmann::json(*o.level) : nlohmann::json(nullptr)},
                      {"dev", o.dev}};

  GameHooks game;
  game.runState = GameRunState();
  game.scriptCommands = [] { return std::make_shared<BotScriptCommands>(GameBotSenses()); };
  game.soakRules = [] { return GameSoakRules(); };
  game.start = [&o] {
    // The soak uses the testers' shortcuts too, so that levels also end by completion and death.
    DevShortcuts::enabled = o.dev || o.monkeyEvents.has_value();
    RegisterGameScenes();
    if (o.level)
      StartAtLevel(*o.level);
    else
      StartFromConsent();
  };
  return RunApp(app, game);
}

}  // namespace mc
