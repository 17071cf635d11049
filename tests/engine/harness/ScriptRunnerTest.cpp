#include <gtest/gtest.h>

#include <string>

#include "engine/harness/ScriptRunner.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {
// A run state with one field of each kind, as the game's looks to the harness.
RunStateAccess FakeRunState() {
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
    const char* error;
  };
  const Case cases[] = {
      {"wait abc", "test.txt line 2: wait needs a number of seconds (0 or more), got 'abc'"},
      {"wait -1", "wait needs a number of seconds (0 or more), got '-1'"},
      {"wait nan", "wait needs a number of seconds"},
      {"wait 1e400", "wait needs a number of seconds"},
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
  };
  for (auto& c : cases) {
    std::string error = LoadError(c.line);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.line << "\n  got: " << error;
  }
}

// The values just inside each rule are accepted.
TEST(ScriptRunner, WellFormedValuesAreAccepted) {
  const char* lines[] = {
      "wait 0",
      "wait 2.5",
      "frames 0",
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
