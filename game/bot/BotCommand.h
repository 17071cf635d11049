#pragma once
// The bot commands of a scenario script: play by input alone, computed each frame from what the
// player sees (BotSenses), with waits that fail with a clear line when their time runs out.
//
//   walkto TARGET [within METRES] [SECONDS]   walk there along the streets (default 1 m, 60 s)
//   flyto TARGET [within METRES] [SECONDS]    fly there and land on it; in the car, fly through
//                                             it (default 2 m, 3 m in the car, 60 s)
//   face TARGET [SECONDS]                     turn the robot (or the car) to it (default 10 s)
//   holdfire SECONDS [at TARGET]              hold the fire button down that long; at a target,
//                                             fight it until the time is up or the level ends
//                                             (BotFight)
//   until active TARGET SECONDS               wait for an object to show,
//   until inactive TARGET SECONDS             or to go,
//   until text TARGET TEXT SECONDS            or for a label to read TEXT,
//   until health below FRACTION SECONDS       or for the health bar to fall under FRACTION
//   report                                    log the game time and the health bar (now and
//                                             its lowest so far)
//
// TARGET is an object's name or path, or "nearest TAG". A move ends when the body is within
// reach of the target, or when the target goes away once seen (a ring passed, a light
// reached, the last enemy down).
#include <string>

#include "game/bot/BotTarget.h"

namespace mc {

struct BotCommand {
  enum class Verb {
    WalkTo,
    FlyTo,
    Face,
    HoldFire,
    UntilActive,
    UntilInactive,
    UntilText,
    UntilHealthBelow,
    Report
  };
  Verb verb = Verb::Report;
  BotTarget target;
  float within = -1.f;   // metres; below 0: the move's own reach
  float health = 0.f;    // until health below
  double seconds = 0.0;  // the time it may take (moves, face, waits) or holds (holdfire)
  std::string text;      // until text
  bool aimed = false;    // holdfire at a target

  // The command as the script wrote it, for its lines in the log.
  std::string Describe() const;
};

// Whether a line starting with `verb` is a bot command.
bool IsBotVerb(const std::string& verb);
// Reads one line (its comment already cut off); false with `error` naming what was expected.
bool ParseBotCommand(const std::string& line, BotCommand& command, std::string& error);

}  // namespace mc
