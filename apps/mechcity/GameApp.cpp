#include "apps/mechcity/GameApp.h"

#include "engine/app/App.h"
#include "game/flow/DevShortcuts.h"
#include "game/scenes/GameBotSenses.h"
#include "game/scenes/GameScenes.h"

namespace mc {

int RunGame(const Options& o) {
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

  GameHooks game;
  game.runState = GameRunState();
  game.bot = GameBotSenses();
  game.start = [&o] {
    DevShortcuts::enabled = o.dev;
    RegisterGameScenes();
    if (o.level)
      StartAtLevel(*o.level);
    else
      StartFromConsent();
  };
  return RunApp(app, game);
}

}  // namespace mc
