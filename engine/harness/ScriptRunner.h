#pragma once
// Runs a scenario script against the live game, between frames: scripted input (taps, held
// buttons, keys, axes, sliders), waits in seconds or frames, and checks of what a player or a
// tool can observe. One command a line; '#' starts a comment.
//
//   wait SECONDS | frames N | quit
//   tap|press|release TARGET | slide TARGET VALUE | key KEY down|up|tap | axis NAME VALUE
//   pad BUTTON down|up|tap                              (a gamepad button; the pad connects)
//   set run FIELD VALUE | set pref KEY VALUE            (VALUE in quotes is always a text)
//   expect scene NAME | expect active TARGET | expect inactive TARGET
//   expect text TARGET TEXT | expect pref KEY VALUE | expect run FIELD VALUE | expect log TEXT
//   expect layer TARGET N | expect focus TARGET  (the control the keys and the pad work now)
//   expect quit                   (the game itself has ended the run, exit status 0; the last line)
//   clock YYYY-MM-DDTHH:MM:SS     (the device clock stands still at that UTC time, moved only by
//                                  the "deviceClockOffset" setting)
//   screenshot FILE                                     (a PNG of the next frame)
//   fps SECONDS     (draws every frame for that long on the wall clock, prints the frame rate)
//   ...                       (the commands a game adds: ScriptCommands.h, AddCommands)
//
// A failed check prints its line number and what was found. At the end the game quits and
// "N passed, M failed" is printed. A run that ends before the script does (the game quit by
// itself) fails at the first line that never ran. An added command that fails (a bot move, or an
// until whose time runs out) ends the run there: what follows depends on it.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/harness/RunStateAccess.h"
#include "engine/harness/ScriptCommands.h"

namespace mc {

class Clock;
class RenderSystem;

class ScriptRunner {
 public:
  explicit ScriptRunner(RunStateAccess runState);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Parses the whole script first; a malformed line (an unknown command, a wrong number of
  // words, a value that is not what the command takes) gives an error naming it.
  bool Load(const std::filesystem::path& file, std::string& error);
  bool LoadText(const std::string& text, const std::string& name, std::string& error);
  // Adds a game's own commands (its bot's), before Load. The runner's own verbs stay its own.
  void AddCommands(std::shared_ptr<ScriptCommandSet> commands);

  // Called before every frame: runs commands until one needs frames to pass.
  void BeforeFrame();
  bool done() const { return done_; }
  // The script takes screenshots, so even a headless run must draw frames.
  bool wantsFrames() const { return wantsFrames_; }
  // The first line that does something other than drive the devices (keys, pad, axes), wait or
  // check (a tap, a slide, a set, the clock), or 0: what a recording of the run could not keep.
  int FirstLineBeyondDevices() const;
  int passed() const { return passed_; }
  int failed() const { return failed_; }
  // "N passed, M failed".
  std::string Summary() const;

 private:
  struct Command {
    int line = 0;
    std::vector<std::string> words;
    std::string text;  // the rest of the line after the command's fixed words
    std::shared_ptr<const ScriptCommand> added;  // a command of a set the game added
  };

  // What is wrong with the values of a parsed line; empty if nothing.
  std::string Problem(const Command& c) const;
  bool Execute(const Command& c);  // false if the command waits for frames
  void Check(const Command& c, bool ok, const std::string& found);
  void Fail(const Command& c, const std::string& what);
  void OnGameQuitting();
  // The added set that takes `verb`, or null.
  ScriptCommandSet* AddedSetFor(const std::string& verb) const;
  // Steps the running added command; false while it still needs frames (or ended the run).
  bool StepTask();
  // `fps`: counts the frames presented over the wall clock; Finish prints the rate once the
  // time is up (false until then).
  bool StartMeasure(const Command& c);
  bool FinishMeasure();
  struct Measure {
    const Command* command = nullptr;
    RenderSystem* render = nullptr;
    bool drewEveryFrame = false;
    double seconds = 0.0;
    std::uint64_t frames = 0;
    std::chrono::steady_clock::time_point since;
  };

  RunStateAccess runState_;
  std::string name_;
  std::vector<Command> commands_;
  std::size_t next_ = 0;
  std::optional<double> waitUntil_;
  std::optional<unsigned long long> waitFrame_;
  std::optional<Measure> measuring_;
  std::vector<int> keysToRelease_;
  std::vector<int> padToRelease_;
  std::unique_ptr<Clock> clock_;  // the script's stopped device clock, while it runs
  Application::QuitHandler quitting_;
  std::vector<std::shared_ptr<ScriptCommandSet>> added_;
  std::unique_ptr<ScriptTask> task_;
  const Command* taskCommand_ = nullptr;
  double taskSince_ = 0.0;
  bool done_ = false;
  bool wantsFrames_ = false;
  int passed_ = 0;
  int failed_ = 0;
};

}  // namespace mc
