#include "apps/mechcity/Options.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace mc {

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
  CLI::App app{"Mech City: a robot hero, a flying car and a city to save."};
  app.add_flag("--headless", o.headless, "Run without a window or sound card (tests, bots)");
  app.add_option("--data-dir", o.dataDir,
                 "Folder for settings and the log (default: $XDG_DATA_HOME/mechcity)");
  app.add_option("--seed", o.seed, "Seed of the random generator (default: from the clock)");
  app.add_option("--fps", o.fps, "Frames per second; headless runs step exactly 1/FPS s a frame")
      ->check(CLI::Range(1, 1000));
  app.add_option("--script", o.script, "Scenario script to run (scripted input and checks)")
      ->check(CLI::ExistingFile);
  app.add_option("--dump-state", o.dumpState,
                 "Write a JSON picture of the game here when the run ends");
  app.add_option("--quit-after", o.quitAfter, "Quit after this many seconds")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--level", o.level, "Skip the start-up screens and play this level")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--screenshot", o.screenshot, "Write a PNG of a frame here");
  app.add_option("--screenshot-at", o.screenshotAt, "Seconds into the run for --screenshot")
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--dev", o.dev,
               "Testers' shortcuts in a level: F9 completes it, F10 destroys the robot");
  app.add_option("--audio-wav", o.audioWav, "Write everything the game played to this WAV file");
  auto* record = app.add_option(
      "--record", o.record,
      "Record the run to FILE: the seed, the start options and every input event with its frame "
      "(a bug report that --replay plays back)");
  app.add_option("--replay", o.replay,
                 "Play back a run recorded with --record, headless or in the window, to the same "
                 "end")
      ->check(CLI::ExistingFile)
      ->excludes(record)
      ->excludes(app.get_option("--script"))
      ->excludes(app.get_option("--level"))
      ->excludes(app.get_option("--seed"))
      ->excludes(app.get_option("--fps"))
      ->excludes(app.get_option("--dev"));
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForAllHelp& e) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "mechcity: " << e.what() << " (see --help)\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace mc
