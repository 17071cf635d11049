// The game as a process: what a crash leaves on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {
nlohmann::json ReadJson(const fs::path& p) {
  std::ifstream in(p);
  return nlohmann::json::parse(in, nullptr, false);
}

// Runs `script` against a headless level 1 with its own data folder; the exit status.
int RunLevelScript(const fs::path& dir, const std::string& script) {
  fs::path file = dir / "script.txt";
  std::ofstream(file) << script;
  std::string data = (dir / "data").string();
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execl(MECHCITY_BINARY, MECHCITY_BINARY, "--headless", "--level", "1", "--data-dir",
          data.c_str(), "--script", file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(Process, KillRightAfterAnAnswerKeepsIt) {
  mc::test::TempDir dir;
  fs::path script = dir.path() / "answer.txt";
  // Answer, then keep running for a long while so that the kill lands mid-run.
  std::ofstream(script) << "tap op:OnClickYes\nwait 100000\n";
  fs::path data = dir.path() / "data";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl(MECHCITY_BINARY, MECHCITY_BINARY, "--headless", "--data-dir", data.c_str(), "--script",
          script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The answer must reach the disk within a frame or so of being given.
  fs::path settings = data / "settings.json";
  bool seen = false;
  for (int i = 0; i < 400 && !seen; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto doc = ReadJson(settings);
    seen = !doc.is_discarded() && doc.contains("TermsShown");
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(seen);
  auto doc = ReadJson(settings);
  ASSERT_FALSE(doc.is_discarded());
  EXPECT_EQ(doc["TermsShown"], 1);
  EXPECT_EQ(doc["userConsent"], 1);
}

// The exit dialog's Yes ends the run: exit status 0, with the settings written at the quit (the
// daily clock is stored then). A script tells that from a run still going, and a check that
// never ran because the game quit first is a failure.
TEST(Process, TheExitDialogsYesEndsTheRun) {
  struct Case {
    const char* what;
    const char* script;
    int status;
  };
  // In a level the back key pauses: Home leads to the main menu, whose back key asks to quit
  // once the daily award that a first start announces is claimed.
  const std::string open =
      "wait 9.5\nkey Return tap\nframes 3\nkey Escape tap\nframes 2\ntap op:HomeClicked\nframes "
      "3\ntap op:ClaimAwardClicked\nkey Escape tap\n";
  const Case cases[] = {
      {"yes", "tap Exit/Box/Yes\nexpect quit\n", 0},
      {"no", "tap Exit/Box/No\nexpect quit\n", 1},
      {"still running", "expect quit\n", 1},
      {"checks after the quit", "tap Exit/Box/Yes\nframes 3\nexpect active Exit\n", 1},
      {"a line after expect quit", "tap Exit/Box/Yes\nexpect quit\nframes 1\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mc::test::TempDir dir;
    EXPECT_EQ(RunLevelScript(dir.path(), open + c.script), c.status);
    if (c.status == 0) {
      auto doc = ReadJson(dir.path() / "data" / "settings.json");
      ASSERT_FALSE(doc.is_discarded());
      EXPECT_TRUE(doc.contains("sysString"));
    }
  }
}

TEST(Process, BadOptionsExitWithTwo) {
  for (auto args :
       {std::vector<const char*>{"--no-such-option"}, {"--fps", "zero"}, {"--level", "-3"}}) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::vector<const char*> argv{MECHCITY_BINARY, "--headless"};
      argv.insert(argv.end(), args.begin(), args.end());
      argv.push_back(nullptr);
      freopen("/dev/null", "w", stderr);
      execv(MECHCITY_BINARY, const_cast<char* const*>(argv.data()));
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << args[0];
  }
}

TEST(Process, BadContentFileStopsWithOneClearLine) {
  struct Case {
    const char* file;  // under content/
    const char* text;
    const char* level;
    std::string expected;  // after "mechcity: <file>: "
  };
  const Case cases[] = {
      // A level whose type is misspelt.
      {"levels/levels.json",
       R"({"levels": [{"type": "shootin", "objective": "x", "start": [0, 0, 0]}]})", "0",
       "levels[0].type: expected one of none, shooting, rescue, dual"},
      // A roster still holding a position, which now belongs in the level's own file.
      {"levels/levels.json",
       R"({"levels": [{"type": "none", "objective": "x", "start": [0, 0, 0]}]})", "0",
       "levels[0].start: expected only the fields type, objective, enemies"},
      // The played level's content names a landmark the city does not have.
      {"levels/level07.json",
       R"({"items": [{"kind": "start", "at": {"landmark": "plazaStart"}},
                     {"kind": "pickUp", "at": {"landmark": "hospitl"}}]})",
       "7", "items[1].at.landmark: expected the name of a city landmark"},
      // A key that does not exist, in the binding data: the game stops before its first scene.
      {"input/bindings.json",
       R"({"padDeadZone": 0.2, "dragSensitivity": 0.05, "sticks": [], "menu": [],
           "actions": [{"id": "fly", "label": "Fly", "keys": ["Hyper"], "button": "Fly"}]})",
       "0", "actions[0].keys[0]: expected a key name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + std::string(" ") + c.expected);
    mc::test::TempDir dir;
    fs::path content = dir.path() / "content";
    fs::copy(MECHCITY_CONTENT, content, fs::copy_options::recursive);
    std::ofstream(content / c.file) << c.text;
    fs::path err = dir.path() / "stderr.txt";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setenv("MECHCITY_CONTENT_DIR", content.c_str(), 1);
      freopen(err.c_str(), "w", stderr);
      std::string data = (dir.path() / "data").string();
      execl(MECHCITY_BINARY, MECHCITY_BINARY, "--headless", "--level", c.level, "--quit-after", "1",
            "--data-dir", data.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(err);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("mechcity: " + (content / c.file).string() + ": " + c.expected),
              std::string::npos)
        << text;
  }
}
