#pragma once
// Command line of the game.
#include <optional>
#include <string>

namespace mc {

struct Options {
  bool headless = false;
  std::string dataDir;  // empty: $XDG_DATA_HOME/mechcity
  std::optional<unsigned long long> seed;
  int fps = 60;
  std::string script;
  std::string dumpState;
  std::optional<double> quitAfter;
  std::optional<int> level;
  std::string screenshot;
  double screenshotAt = 0.0;
  std::string audioWav;
  bool dev = false;
  // A monkey soak of this many events (headless).
  std::optional<long long> monkeyEvents;
  // Window (or headless frame) size in pixels.
  int width = 1280;
  int height = 720;
  std::string record;  // --record FILE
  std::string replay;  // --replay FILE
};

// Parses the arguments. Returns an exit code when the program should stop at once (--help: 0,
// a bad option: 2, after printing one clear line), nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

}  // namespace mc
