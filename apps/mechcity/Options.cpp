/*
 * Reads the command line into Options and refuses bad values before the game starts. CLI11 runs a
 * validator on each checked value while it parses; numbers that may be absent are held as text and
 * converted only after the whole line has passed. The result is an exit code when the program
 * should stop, or nothing when it should go on.
 */
#include "apps/mechcity/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

namespace mc {

namespace {

// Each check returns the text after "--option: " when the value is refused, so that every bad
// argument gets one short line that says what was expected.
template <class T>
bool ParseWhole(const std::string& s, T& out) {
  // A leading sign is refused whatever T is, so "-0" fails as well.
  if (s.empty() || s[0] == '-' || s[0] == '+') return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars stops at the first character that does not fit, so the end must be checked too:
  // "12x" reads as 12 but leaves "x" and is refused. A number too large for T sets ec.
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

CLI::Validator Seconds() {
  return CLI::Validator(
      [](std::string& s) -> std::string {
        char* end = nullptr;
        double d = std::strtod(s.c_str(), &end);
        // strtod also accepts texts such as "nan" and turns "1e999" into infinity, hence the
        // finite test. "1.5s" fails because the reading ends before the "s".
        if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(d) || d < 0)
          return "expected a number of seconds (0 or more), got " + s;
        return "";
      },
      "SECONDS");
}

// The validator keeps the pointer, not a copy of the text, so `what` must outlive the parser.
// String literals do. Both limits are included in the range.
CLI::Validator WholeNumber(const char* what, unsigned long long min, unsigned long long max) {
  return CLI::Validator(
      [what, min, max](std::string& s) -> std::string {
        unsigned long long v = 0;
        if (!ParseWhole(s, v) || v < min || v > max)
          return std::string("expected ") + what + ", got " + s;
        return "";
      },
      "N");
}

CLI::Validator NotEmpty() {
  return CLI::Validator(
      [](std::string& s) -> std::string {
        return s.empty() ? "expected a folder, got an empty text" : "";
      },
      "DIR");
}

// The run writes the file at its end: a folder that is not there would only show then.
CLI::Validator InExistingFolder() {
  return CLI::Validator(
      [](std::string& s) -> std::string {
        std::filesystem::path p(s);
        // A bare name such as "out.json" has no parent path, so the current folder is checked
        // instead.
        std::filesystem::path folder = p.parent_path().empty() ? "." : p.parent_path();
        std::error_code ec;
        // A path ending in a slash has no file name and is refused. With the error code passed in,
        // a failed lookup counts as "not a folder" instead of throwing.
        if (s.empty() || p.filename().empty() || !std::filesystem::is_directory(folder, ec))
          return "expected a file in an existing folder, got " + s;
        return "";
      },
      "FILE");
}

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
  CLI::App app{"Mech City: a robot hero, a flying car and a city to save."};
  // Empty means not given. Seconds and WholeNumber refuse an empty text, so a value that was typed
  // cannot be taken for a missing one.
  std::string seed, level, quitAfter, monkey;
  app.add_flag("--headless", o.headless, "Run without a window or sound card (tests, bots)");
  app.add_option("--data-dir", o.dataDir,
                 "Folder for settings and the log (default: $XDG_DATA_HOME/mechcity)")
      ->check(NotEmpty());
  app.add_option("--seed", seed, "Seed of the random generator (default: from the clock)")
      ->check(WholeNumber("a whole number from 0 to 18446744073709551615", 0, ~0ull));
  app.add_option("--fps", o.fps, "Frames per second; headless runs step exactly 1/FPS s a frame")
      ->check(CLI::Range(1, 1000));
  auto* script =
      app.add_option("--script", o.script, "Scenario script to run (scripted input and checks)")
          ->check(CLI::ExistingFile);
  app.add_option("--dump-state", o.dumpState,
                 "Write a JSON picture of the game here when the run ends")
      ->check(InExistingFolder());
  app.add_option("--quit-after", quitAfter, "Quit after this many seconds")->check(Seconds());
  // The upper limit keeps the number within an int for stoi below. RunGame compares it with the
  // real number of levels.
  app.add_option("--level", level, "Skip the start-up screens and play this level")
      ->check(WholeNumber("a level number (0 or more)", 0, 1000000));
  app.add_option("--screenshot", o.screenshot, "Write a PNG of a frame here (folders are made)");
  app.add_option("--screenshot-at", o.screenshotAt, "Seconds into the run for --screenshot")
      ->check(Seconds());
  app.add_flag("--dev", o.dev,
               "Testers' shortcuts: F9 completes a level, F10 destroys the robot, F3 shows the "
               "frame times, F4 the water reflection's panel");
  std::string size;
  app.add_option("--window-size", size, "Window (or headless frame) size, WIDTHxHEIGHT")
      ->check([](const std::string& v) {
        int w = 0, h = 0;
        char x = 0;
        // All three items must be read: "1280x720" gives 1280, 'x' and 720, while "1280" gives
        // only one.
        if (std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 64 ||
            h < 64 || w > 7680 || h > 4320)
          return std::string("expected WIDTHxHEIGHT between 64x64 and 7680x4320");
        return std::string();
      });
  app.add_option("--audio-wav", o.audioWav, "Write everything the game played to this WAV file")
      ->check(InExistingFolder());
  app.add_option("--monkey", monkey,
                 "Headless soak: EVENTS random taps, keys, axes and waits over every screen and "
                 "level, checking the game as it goes (with --seed for a repeatable run)")
      ->check(WholeNumber("a number of events from 1 to 1000000000", 1, 1000000000))
      ->excludes(script);
  auto* record = app.add_option(
      "--record", o.record,
      "Record the run to FILE: the seed, the start options and every input event with its frame "
      "(a bug report that --replay plays back)");
  // The recording brings its own start, and RunGame takes the level and developer flag from it, so
  // options that would compete are refused. get_option throws for an unknown name, so this must
  // come after those options are added.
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
    // The text has passed the same sscanf pattern in its check, so the result is not tested again.
    // Without the option the default width and height stay.
    if (!size.empty()) {
      char x = 0;
      std::sscanf(size.c_str(), "%d%c%d", &o.width, &x, &o.height);
    }
  } catch (const CLI::CallForHelp& e) {
    // Both help exceptions derive from CLI::ParseError, so they must be caught before it, or
    // --help would end as an error with code 2.
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForAllHelp& e) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "mechcity: " << e.what() << " (see --help)\n";
    return 2;
  }
  // The checks above have accepted these texts.
  if (!seed.empty()) o.seed = std::stoull(seed);
  if (!level.empty()) o.level = std::stoi(level);
  if (!quitAfter.empty()) o.quitAfter = std::stod(quitAfter);
  if (!monkey.empty()) {
    o.monkeyEvents = std::stoll(monkey);
    // A soak runs without a window even when --headless was not given.
    o.headless = true;
  }
  return std::nullopt;
}

}  // namespace mc
