#include "apps/mechcity/GameApp.h"

#include "engine/app/App.h"

#include <iostream>

#include "game/flow/DevShortcuts.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelModels.h"
#include "game/scenes/SoakRules.h"

namespace mc {

int RunGame(const Options& o) {
  if (o.level) {
    // Content decides how many levels there are, so this check waits for it.
    int levels = LevelCount();
    if (*o.level >= levels) {
      std::cerr << "mechcity: --level: expected a level from 0 to " << levels - 1 << ", got "
                << *o.level << "\n";
      return 2;
    }
  }

  AppOptions app;
  app.name = "mechcity";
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

  GameHooks game;
  game.runState = GameRunState();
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
