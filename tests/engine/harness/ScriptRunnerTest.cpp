/*
 * Feeds short scripts to ScriptRunner and checks what it refuses on loading, what it accepts, and
 * how it plays commands that a game adds. The load tests go through LoadError, which only parses,
 * so no world or frame is involved. The running tests build a ScriptRun, which loads the text and
 * then alternates the runner's BeforeFrame with a world frame until the script is done. Results
 * are read from the runner's pass and fail counts, the counters in Counting and the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/harness/ScriptRunner.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {
// A run state with one field of each kind, as the game's looks to the harness.
RunStateAccess FakeRunState() {
  // The setter accepts whatever it is given, so a refused "set run" line in the cases below comes
  // from the runner's own checks against the JSON field: that it exists and that the value fits
  // its type, as with 1.5 for the whole number currentLevel.
  return {[] {
            return nlohmann::json{
                {"currentLevel", 0}, {"PlayLevel", false}, {"difference", "00:00:00"}};
          },
          [](const std::string&, const std::string&) { return true; }};
}

std::string LoadError(const std::string& line) {
  ScriptRunner runner(FakeRunState());
  std::string error;
  bool ok = runner.LoadText("frames 1\n" + line + "\n", "test.txt", error);
  return ok ? "" : error;
}
}  // namespace

// A malformed value is refused before the game starts, naming the line and the value.
TEST(ScriptRunner, MalformedValuesAreRefusedBeforeTheRun) {
  struct Case {
    const char* line;
    // Matched as a part of the message, so a case can leave out the file, the line or the
    // offending value once another case has covered them.
    const char* error;
  };
  // Some values are well-formed numbers that overflow: 1e400 is past a double, 1e39 past a float
  // (about 3.4e38) and 99999999999999999999 past 64 bits. Stored whole numbers are held to 32
  // signed bits, so 4294967296 and -2147483649 are refused.
  const Case cases[] = {
      {"wait abc", "test.txt line 2: wait needs a number of seconds (0 or more), got 'abc'"},
      {"wait -1", "wait needs a number of seconds (0 or more), got '-1'"},
      {"wait nan", "wait needs a number of seconds"},
      {"wait 1e400", "wait needs a number of seconds"},
      {"fps 0", "test.txt line 2: fps needs a number of seconds above 0 (at most 3600), got '0'"},
      {"fps -1", "fps needs a number of seconds above 0"},
      {"fps soon", "fps needs a number of seconds above 0"},
      {"fps 3600.5", "fps needs a number of seconds above 0"},
      {"fps", "test.txt line 2: wrong number of words for 'fps'"},
      {"frames -5", "test.txt line 2: frames needs a whole number (0 or more), got '-5'"},
      {"frames 1.5", "frames needs a whole number"},
      {"frames 99999999999999999999", "frames needs a whole number"},
      {"key Nokey down", "test.txt line 2: unknown key 'Nokey'"},
      {"key Space sideways", "key needs down, up or tap, got 'sideways'"},
      {"axis Horizontal abc", "test.txt line 2: axis needs a number, got 'abc'"},
      {"axis Horizontal nan", "axis needs a number"},
      {"axis Horizontal 1e39", "axis needs a number"},
      {"slide Music loud", "slide needs a number, got 'loud'"},
      {"set thing coins 1", "test.txt line 2: set needs run or pref, got 'thing'"},
      {"set run noSuchField 1", "set run: no run field 'noSuchField'"},
      {"set run PlayLevel maybe", "set run PlayLevel needs true or false, got 'maybe'"},
      {"set run currentLevel 1.5", "set run currentLevel needs a whole number, got '1.5'"},
      {"tap label:", "test.txt line 2: an empty target 'label:'"},
      {"expect active label:", "an empty target 'label:'"},
      {"press op:", "an empty target 'op:'"},
      {"set pref coins 4294967296",
       "set pref coins: 4294967296 is beyond the range of a stored whole number"},
      {"set pref coins -2147483649", "is beyond the range of a stored whole number"},
      {"set pref fxValue 1e39", "set pref fxValue: 1e39 is beyond the range of a stored number"},
      {"expect count Kills four",
       "test.txt line 2: expect count needs a count N/M (whole numbers), got 'four'"},
      {"expect count Kills 4", "expect count needs a count N/M"},
      {"expect count Kills -1/4", "expect count needs a count N/M"},
      {"expect count Kills 4/", "expect count needs a count N/M"},
      {"expect count op: 4/4", "an empty target 'op:'"},
      {"expect text \"Play", "test.txt line 2: a closing quote"},
      {"set pref name \"half quoted", "test.txt line 2: a closing quote"},
  };
  for (auto& c : cases) {
    // A line that is wrongly accepted fails here too, since its empty string contains none of the
    // expected texts.
    std::string error = LoadError(c.line);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.line << "\n  got: " << error;
  }
}

// The values just inside each rule are accepted.
TEST(ScriptRunner, WellFormedValuesAreAccepted) {
  // These sit at the edges of the refusals above: fps 3600 passes where 3600.5 does not, and
  // 2147483647 and -2147483648 are the ends of the 32-bit range. In quotes 4294967296 is text, so
  // the number range does not apply. Targets such as label:Play need not exist, because nothing is
  // run.
  const char* lines[] = {
      "wait 0",
      "wait 2.5",
      "frames 0",
      "fps 0.01",
      "fps 3600",
      "frames 10",
      "key Space tap",
      "key esc down",
      "axis Horizontal -1",
      "axis Vertical_Touch 0.25",
      "slide Music 0.5",
      "set pref coins 2147483647",
      "set pref coins -2147483648",
      "set pref fxValue 3.4e38",
      "set pref sysString \"4294967296\"",
      "set pref name some text",
      "set run currentLevel 3",
      "set run PlayLevel true",
      "set run difference 1.02:00:00",
      "tap label:Play",
      "tap op:yes",
      "expect active label:Play",
      "expect pref coins (absent)",
      "expect count Kills 4/4",
      "expect count Kills 0/0",
  };
  for (const char* line : lines) EXPECT_EQ(LoadError(line), "") << line;
}

namespace {
// A game's own commands, as a game registers them: "count N" is done after N frames, "stall"
// fails at once. It also claims "wait", which stays the runner's.
class Counting : public ScriptCommandSet {
 public:
  class Task : public ScriptTask {
   public:
    explicit Task(int frames) : left_(frames) {}
    // The count is tested before it drops, so Task(3) answers Running on three steps and Done on
    // the fourth.
    Status Step() override { return left_-- > 0 ? Status::Running : Status::Done; }

   private:
    int left_;
  };
  class Stall : public ScriptTask {
   public:
    // The reason given to Fail turns up in the log behind the command's description, as "stall:
    // stuck here".
    Status Step() override { return Fail("stuck here"); }
  };
  // Holds only what was parsed and does not change afterwards; progress lives in the task, which
  // Start makes anew on each call.
  class Command : public ScriptCommand {
   public:
    Command(std::string line, int frames) : line_(std::move(line)), frames_(frames) {}
    std::string Describe() const override { return line_; }
    std::unique_ptr<ScriptTask> Start() const override {
      // A negative count marks the stalling command. Parse refuses counts of 0 or less, so a
      // "count" line cannot end up here.
      if (frames_ < 0) return std::make_unique<Stall>();
      return std::make_unique<Task>(frames_);
    }

   private:
    std::string line_;
    int frames_;
  };

  bool Takes(const std::string& verb) const override {
    // Claiming "wait" sets up a clash with a built-in verb; the parsed counter then shows whether
    // the runner handed such a line over.
    return verb == "count" || verb == "stall" || verb == "wait";
  }
  // A null result with error filled in means refusal; the runner puts the file and line number in
  // front of that text.
  std::shared_ptr<const ScriptCommand> Parse(const std::string& line, std::string& error) override {
    ++parsed;
    if (line.rfind("stall", 0) == 0) return std::make_shared<Command>("stall", -1);
    // Skips the five letters of "count"; atoi passes over the space, so "count 3" gives 3. Text
    // that is no number gives 0, which the check below refuses, as with "count x".
    const int n = std::atoi(line.c_str() + 5);
    if (n <= 0) {
      error = "count needs a number of frames";
      return nullptr;
    }
    return std::make_shared<Command>("count " + std::to_string(n), n);
  }
  void BeforeFrame() override { ++frames; }
  void Abandon() override { ++abandoned; }

  int parsed = 0, frames = 0, abandoned = 0;
};

// Loads and plays a whole script in its constructor, so a test only has to look at the members
// afterwards. They are initialised before the constructor body although they stand below it, and
// tw comes first so that the world outlives the runner.
struct ScriptRun {
  explicit ScriptRun(const std::string& script, bool withCommands = true) {
    // The set has to be in place before LoadText, which already needs it to recognise and parse
    // the game's verbs.
    if (withCommands) runner.AddCommands(commands);
    loaded = runner.LoadText(script, "game.txt", error);
    if (!loaded) return;
    tw.Frame();  // the script starts after the scene's first frame
    // The cap of 100 frames keeps a script that never finishes from hanging the test; done() then
    // stays false.
    for (int i = 0; i < 100 && !runner.done(); ++i) {
      runner.BeforeFrame();
      tw.Frame();
    }
  }
  test::TestWorld tw;
  std::shared_ptr<Counting> commands = std::make_shared<Counting>();
  ScriptRunner runner{FakeRunState()};
  std::string error;
  bool loaded = false;
};
}  // namespace

TEST(ScriptRunner, AGamesOwnCommandsAreReadOnlyOnceTheGameAddsThem) {
  EXPECT_NE(ScriptRun("count 3\n", false).error.find("game.txt line 1: unknown command 'count'"),
            std::string::npos);
  ScriptRun bad("frames 1\ncount x\n");
  EXPECT_FALSE(bad.loaded);
  EXPECT_EQ(bad.error, "game.txt line 2: count needs a number of frames");
  // The runner's own verb stays its own: the set is never asked to read it.
  ScriptRun wait("wait 0.1\n");
  EXPECT_TRUE(wait.loaded) << wait.error;
  EXPECT_EQ(wait.commands->parsed, 0);
  EXPECT_EQ(wait.runner.failed(), 0);
}

TEST(ScriptRunner, AnAddedCommandRunsFrameByFrameAndItsFailureEndsTheRun) {
  ScriptRun done("count 3\nexpect scene (none)\n");
  ASSERT_TRUE(done.loaded) << done.error;
  EXPECT_TRUE(done.runner.done());
  EXPECT_TRUE(Log::Contains("game.txt line 1: count 3: done after"));
  EXPECT_GE(done.commands->frames, 4);  // watched every frame, the task's three and after
  EXPECT_EQ(done.commands->abandoned, 0);
  // Either result of the scene check will do, so the two counts are added.
  EXPECT_EQ(done.runner.passed() + done.runner.failed(), 1);  // the line after it ran

  ScriptRun stalled("stall\nexpect scene (none)\n");
  ASSERT_TRUE(stalled.loaded) << stalled.error;
  EXPECT_TRUE(stalled.runner.done());
  // The one failure is the stalled command itself. It also brings one call to Abandon, which the
  // normal finish above does not, and a request to quit.
  EXPECT_EQ(stalled.runner.failed(), 1);
  EXPECT_EQ(stalled.runner.passed(), 0);  // the line after it never ran
  EXPECT_EQ(stalled.commands->abandoned, 1);
  EXPECT_TRUE(Log::Contains("stall: stuck here"));
  EXPECT_TRUE(stalled.tw.world.quitRequested());
}

// Counting frames asks for them to be drawn; a run with nothing drawing them says so and fails
// rather than printing a rate of frames never drawn.
TEST(ScriptRunner, AFrameRateNeedsFramesDrawn) {
  ScriptRun run("fps 0.1\nframes 1\n");
  ASSERT_TRUE(run.loaded) << run.error;
  // The fps line is what makes the runner want frames; the script with only a wait, at the end of
  // this test, leaves this false.
  EXPECT_TRUE(run.runner.wantsFrames());
  EXPECT_TRUE(run.runner.done());
  EXPECT_EQ(run.runner.failed(), 1);
  EXPECT_TRUE(Log::Contains("game.txt line 1: no renderer in this run to count frames"));
  EXPECT_FALSE(ScriptRun("wait 0\n").runner.wantsFrames());
}
