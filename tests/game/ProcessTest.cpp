// The game as a process: what a crash leaves on disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

struct RunResult {
  int exitCode = -1;  // -1: killed by a signal
  std::string err;
};

// Runs the game headless with `args`, its stderr kept; `env` is set in the child first.
// `maxFileBytes` caps every file it writes, as a disk that fills would.
RunResult RunGame(const std::vector<std::string>& args, const fs::path& scratch,
                  const std::vector<std::pair<std::string, std::string>>& env = {},
                  rlim_t maxFileBytes = RLIM_INFINITY) {
  fs::path err = scratch / "stderr.txt";
  pid_t child = fork();
  if (child == 0) {
    for (auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    if (maxFileBytes != RLIM_INFINITY) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{maxFileBytes, maxFileBytes};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    freopen(err.c_str(), "w", stderr);
    freopen("/dev/null", "w", stdout);
    std::vector<const char*> argv{MECHCITY_BINARY, "--headless"};
    for (auto& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    execv(MECHCITY_BINARY, const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  RunResult r;
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  std::ifstream in(err);
  r.err.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return r;
}

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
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
      "until active ObjectiveDialogue 25\nkey Return tap\nframes 3\nkey Escape tap\nframes 2\ntap "
      "op:HomeClicked\nframes "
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

// Each bad argument gets one clear, short line and a non-zero exit before anything runs; the
// values just inside each limit start the game.
TEST(Process, OutOfRangeArgumentsAreRefusedWithOneShortLine) {
  mc::test::TempDir dir;
  std::string data = (dir.path() / "data").string();
  std::string missing = (dir.path() / "missing").string();
  struct Case {
    std::vector<std::string> args;
    std::string line;  // empty: the game runs
  };
  const Case cases[] = {
      {{"--level", "999"}, "--level: expected a level from 0 to 20, got 999"},
      {{"--level", "21"}, "--level: expected a level from 0 to 20, got 21"},
      {{"--level", "20"}, ""},
      {{"--level", "0"}, ""},
      {{"--level", "-5"}, "--level: expected a level number (0 or more), got -5"},
      {{"--level", "1e3"}, "--level: expected a level number (0 or more), got 1e3"},
      {{"--quit-after", "nan"}, "--quit-after: expected a number of seconds (0 or more), got nan"},
      {{"--quit-after", "inf"}, "--quit-after: expected a number of seconds (0 or more), got inf"},
      {{"--quit-after", "-1"}, "--quit-after: expected a number of seconds (0 or more), got -1"},
      {{"--screenshot-at", "nan"}, "--screenshot-at: expected a number of seconds"},
      {{"--seed", "-1"}, "--seed: expected a whole number from 0 to 18446744073709551615, got -1"},
      {{"--seed", "18446744073709551616"}, "--seed: expected a whole number from 0 to"},
      {{"--seed", "18446744073709551615"}, ""},
      {{"--seed", "0"}, ""},
      {{"--data-dir", ""}, "--data-dir: expected a folder, got an empty text"},
      {{"--dump-state", missing + "/state.json"},
       "--dump-state: expected a file in an existing folder, got " + missing + "/state.json"},
      {{"--dump-state", data + "-state.json"}, ""},
      {{"--audio-wav", missing + "/a.wav"}, "--audio-wav: expected a file in an existing folder"},
      {{"--monkey", "0"}, "--monkey: expected a number of events from 1 to 1000000000, got 0"},
      {{"--monkey", "-3"}, "--monkey: expected a number of events from 1 to 1000000000, got -3"},
      {{"--monkey", "300"}, ""},
  };
  for (auto& c : cases) {
    std::vector<std::string> args = c.args;
    bool hasDataDir = std::find(args.begin(), args.end(), "--data-dir") != args.end();
    if (!hasDataDir) args.insert(args.end(), {"--data-dir", data});
    // A soak ends by itself; other runs stop at once (unless the case is that option).
    if (args[0] != "--quit-after" && args[0] != "--monkey")
      args.insert(args.end(), {"--quit-after", "0.05"});
    RunResult r = RunGame(args, dir.path());
    std::string what = c.args[0] + " " + c.args[1];
    if (!c.line.empty()) {
      EXPECT_EQ(r.exitCode, 2) << what << "\n" << r.err;
      EXPECT_NE(r.err.find("mechcity: " + c.line), std::string::npos) << what << "\n" << r.err;
      EXPECT_EQ(Lines(r.err), 1) << what << "\n" << r.err;
      EXPECT_LT(r.err.size(), 200u) << what;
    } else {
      EXPECT_EQ(r.exitCode, 0) << what << "\n" << r.err;
    }
  }
}

// A state dump that cannot be written when the run ends is a failed run, not a success.
TEST(Process, UnwritableStateDumpFailsTheRun) {
  mc::test::TempDir dir;
  fs::path out = dir.path() / "out";
  fs::create_directory(out);
  fs::create_directory(out / "state.json");  // a folder where the file should go
  RunResult r = RunGame({"--data-dir", (dir.path() / "data").string(), "--quit-after", "0.05",
                         "--dump-state", (out / "state.json").string()},
                        dir.path());
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("could not write the state dump"), std::string::npos) << r.err;
}

// Animation files that no piece of this build plays yet are still checked at start.
TEST(Process, EveryContentFileIsCheckedAtStart) {
  mc::test::TempDir dir;
  fs::path content = dir.path() / "content";
  fs::copy(MECHCITY_CONTENT, content, fs::copy_options::recursive);
  std::ofstream(content / "anim" / "person.json") << R"({"name": "person", "layers": []})";
  RunResult r =
      RunGame({"--level", "0", "--quit-after", "1", "--data-dir", (dir.path() / "data").string()},
              dir.path(), {{"MECHCITY_CONTENT_DIR", content.string()}});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("mechcity: " + (content / "anim" / "person.json").string() +
                       ": layers: expected at least one layer"),
            std::string::npos)
      << r.err;
}

// Two runs on one data folder would write over each other's progress: the second is turned away
// with one line while the first lives, and let in once the first has died, even by SIGKILL.
TEST(Process, ASecondRunOnTheSameDataFolderIsTurnedAway) {
  mc::test::TempDir dir;
  const std::string data = (dir.path() / "data").string();
  pid_t first = fork();
  if (first == 0) {
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execl(MECHCITY_BINARY, MECHCITY_BINARY, "--headless", "--data-dir", data.c_str(),
          "--quit-after", "1000000", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(first, 0);
  // Wait until the first run holds its folder: then our own try of the lock fails.
  const fs::path lockFile = fs::path(data) / "mechcity.lock";
  bool held = false;
  for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       !held && std::chrono::steady_clock::now() < deadline;) {
    int fd = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0) close(fd);
    if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(held);
  ASSERT_EQ(waitpid(first, nullptr, WNOHANG), 0) << "the first run ended early";

  RunResult second = RunGame({"--data-dir", data, "--quit-after", "0.05"}, dir.path());
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_EQ(second.err, "Mech City is already running with this data folder\n");
  // Another folder is another player's game, even while the first runs.
  RunResult elsewhere =
      RunGame({"--data-dir", (dir.path() / "other").string(), "--quit-after", "0.05"}, dir.path());
  EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.err;

  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  RunResult after = RunGame({"--data-dir", data, "--quit-after", "0.05"}, dir.path());
  EXPECT_EQ(after.exitCode, 0) << after.err;
  EXPECT_EQ(after.err.find("already running"), std::string::npos) << after.err;
}

// A recording that the disk could not take whole is a failed run, said in one line; the same run
// with room to spare succeeds.
TEST(Process, ARecordingCutByAFullDiskFailsTheRun) {
  mc::test::TempDir dir;
  auto record = [&](const std::string& name, rlim_t maxFileBytes) {
    return RunGame(
        {"--seed", "5", "--quit-after", "0.2", "--data-dir", (dir.path() / name).string(),
         "--record", (dir.path() / name).string() + ".rec"},
        dir.path(), {}, maxFileBytes);
  };
  RunResult roomy = record("roomy", RLIM_INFINITY);
  ASSERT_EQ(roomy.exitCode, 0) << roomy.err;
  std::ifstream in(dir.path() / "roomy.rec");
  std::string first;
  std::getline(in, first);
  // Room for the start, not for the end of the run.
  RunResult full = record("full", first.size() + 3);
  EXPECT_EQ(full.exitCode, 1) << full.err;
  EXPECT_NE(
      full.err.find("mechcity: cannot write the recording " + (dir.path() / "full.rec").string()),
      std::string::npos)
      << full.err;
  EXPECT_EQ(Lines(full.err.substr(full.err.find("mechcity: cannot write the recording"))), 1)
      << full.err;
}

// A recording is what a player sends with a bug report: one nested 200 000 deep, or naming a run
// that would never end, is refused with one line before anything plays.
TEST(Process, AHostileRecordingIsRefusedWithOneLine) {
  mc::test::TempDir dir;
  const std::string head = R"({"mechcityRecording":1,"dt":0.016666668,"start":{}})"
                           "\n";
  const std::pair<std::string, std::string> cases[] = {
      {head + "{\"f\":1,\"e\":" + std::string(200000, '[') + std::string(200000, ']') + "}\n",
       "line 2: nested deeper than 64 levels"},
      {head + "{\"end\":1000000000000000}\n", "line 2: \"end\""},
  };
  for (const auto& [text, says] : cases) {
    SCOPED_TRACE(says);
    const fs::path rec = dir.path() / "bug.rec";
    std::ofstream(rec, std::ios::binary | std::ios::trunc) << text;
    RunResult r = RunGame({"--data-dir", (dir.path() / "data").string(), "--replay", rec.string()},
                          dir.path());
    EXPECT_EQ(r.exitCode, 2) << r.err.substr(0, 300);
    EXPECT_NE(r.err.find(says), std::string::npos) << r.err.substr(0, 300);
    EXPECT_EQ(Lines(r.err), 1) << r.err.substr(0, 300);
  }
}
