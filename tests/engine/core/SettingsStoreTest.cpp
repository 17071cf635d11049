#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/core/SettingsStore.h"
#include "tests/support/TestWorld.h"

using namespace mc;
namespace fs = std::filesystem;

namespace {
void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}
}  // namespace

TEST(SettingsStore, ValuesRoundTripWithTypesAndDefaults) {
  test::TempDir dir;
  fs::path file = dir.path() / "settings.json";
  {
    SettingsStore s;
    s.Open(file);
    EXPECT_EQ(s.GetInt("coins", 7), 7);
    s.SetInt("coins", 150);
    s.SetFloat("musicValue", 0.4f);
    s.SetString("sysString", "-8585");
    EXPECT_TRUE(s.dirty());
    EXPECT_TRUE(s.Save());
    EXPECT_FALSE(s.dirty());
  }
  SettingsStore s;
  s.Open(file);
  EXPECT_EQ(s.GetInt("coins"), 150);
  EXPECT_FLOAT_EQ(s.GetFloat("musicValue"), 0.4f);
  EXPECT_EQ(s.GetString("sysString"), "-8585");
  // A read of the wrong type gives the default.
  EXPECT_EQ(s.GetInt("musicValue", -1), -1);
  EXPECT_EQ(s.GetString("coins", "none"), "none");
  // No temporary is left beside the file.
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename(), "settings.json");
}

TEST(SettingsStore, DamagedFilesAreKeptAsideAndDefaultsApply) {
  const char* damaged[] = {"",      "{\"coins\": 5",    "garbage\x01\x02",
                           "[1,2]", "{\"coins\": [1]}", "{\"coins\": 99999999999}"};
  for (const char* text : damaged) {
    test::TempDir dir;
    fs::path file = dir.path() / "settings.json";
    WriteFile(file, text);
    test::TestWorld w;  // for the log
    SettingsStore s;
    s.Open(file);
    EXPECT_EQ(s.GetInt("coins", 0), 0) << text;
    EXPECT_TRUE(Log::Contains("is damaged")) << text;
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename().string().starts_with("settings.json.damaged-")) ++aside;
    EXPECT_EQ(aside, 1) << text;
    s.SetInt("coins", 1);
    EXPECT_TRUE(s.Save());  // and the game goes on writing a good file
  }
}

TEST(SettingsStore, KilledWriterNeverLeavesATornFile) {
  test::TempDir dir;
  fs::path file = dir.path() / "settings.json";
  for (int round = 0; round < 5; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SettingsStore s;
      s.Open(file);
      int start = s.GetInt("counter", 0);
      for (int i = start + 1;; ++i) {
        s.SetInt("counter", i);
        s.SetString("padding", std::string(static_cast<std::size_t>(i % 4000), 'x'));
        s.Save();
      }
    }
    // Let the writer get going (a loaded machine may be slow to start it), then kill it mid-run.
    for (int i = 0; i < 500 && !fs::exists(file); ++i) usleep(2000);
    usleep(5000 + round * 3000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream in(file);
    ASSERT_TRUE(in.good());
    auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << "round " << round;
    int counter = doc["counter"].get<int>();
    EXPECT_EQ(doc["padding"].get<std::string>().size(), static_cast<std::size_t>(counter % 4000));
  }
}

namespace {
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<fs::path> Copies(const fs::path& dir) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with("settings.json.damaged-")) out.push_back(e.path());
  return out;
}

int LinesContaining(const std::string& text) {
  int n = 0;
  for (auto& line : Log::lines()) n += line.find(text) != std::string::npos;
  return n;
}
}  // namespace

// A player's progress must survive one value that another tool (or a bad disk) wrote wrongly.
TEST(SettingsStore, OneBadValueIsSetAsideAndEveryOtherValueKept) {
  const std::string bad[] = {"true",   "null",       "{\"a\": 1}",
                             "[1, 2]", "4294967296", "-2147483649",
                             "1e39",   "-1e39",      std::string(100, '[') + std::string(100, ']')};
  for (const std::string& value : bad) {
    test::TempDir dir;
    fs::path file = dir.path() / "settings.json";
    std::string text = R"({"coins": 120, "LevelsUnlocked": 5, "broken": )" + value +
                       R"(, "fxValue": 0.5, "sysString": "-8585"})";
    WriteFile(file, text);
    test::TestWorld w;
    SettingsStore s;
    s.Open(file);
    EXPECT_EQ(s.GetInt("coins"), 120) << value;
    EXPECT_EQ(s.GetInt("LevelsUnlocked"), 5) << value;
    EXPECT_FLOAT_EQ(s.GetFloat("fxValue"), 0.5f) << value;
    EXPECT_EQ(s.GetString("sysString"), "-8585") << value;
    EXPECT_FALSE(s.HasKey("broken")) << value;
    EXPECT_EQ(LinesContaining("'broken'"), 1) << value;
    EXPECT_EQ(LinesContaining("warning: "), 1) << value;
    auto copies = Copies(dir.path());
    ASSERT_EQ(copies.size(), 1u) << value;
    EXPECT_EQ(ReadAll(copies[0]), text) << "the copy is the file as it was";
    // The next save writes a good file with every valid value and without the bad one.
    s.SetInt("coins", 170);
    ASSERT_TRUE(s.Save());
    auto doc = nlohmann::json::parse(ReadAll(file));
    EXPECT_EQ(doc,
              nlohmann::json::parse(
                  R"({"coins": 170, "LevelsUnlocked": 5, "fxValue": 0.5, "sysString": "-8585"})"))
        << value;
  }
}

// The value set aside leaves the file at the next end-of-frame save even when the game changes
// nothing (a copy of the old file is kept beside it); a file without a bad value is not written.
TEST(SettingsStore, ASetAsideValueLeavesTheFileAtTheNextSaveWithoutAnyChange) {
  for (const bool damaged : {true, false}) {
    SCOPED_TRACE(damaged ? "a bad value" : "all good");
    test::TempDir dir;
    fs::path file = dir.path() / "settings.json";
    const std::string text =
        std::string(R"({"coins":120,)") + (damaged ? R"("broken":[1],)" : "") + R"("fxValue":0.5})";
    WriteFile(file, text);
    test::TestWorld w;
    SettingsStore s;
    s.Open(file);
    EXPECT_EQ(s.dirty(), damaged);
    s.SaveWhenDue();
    if (!damaged) {
      EXPECT_EQ(ReadAll(file), text) << "left as it was";
      continue;
    }
    EXPECT_EQ(nlohmann::json::parse(ReadAll(file)),
              nlohmann::json::parse(R"({"coins": 120, "fxValue": 0.5})"));
  }
}

TEST(SettingsStore, ValuesAtTheEdgesOfTheirRangeAreKeptWithoutAWord) {
  test::TempDir dir;
  fs::path file = dir.path() / "settings.json";
  WriteFile(file, R"({"max": 2147483647, "min": -2147483648, "big": 3.4e38, "tiny": -3.4e38,)"
                  R"( "empty": "", "zero": 0.0})");
  test::TestWorld w;
  SettingsStore s;
  s.Open(file);
  EXPECT_EQ(s.GetInt("max"), 2147483647);
  EXPECT_EQ(s.GetInt("min"), -2147483647 - 1);
  EXPECT_FLOAT_EQ(s.GetFloat("big"), 3.4e38f);
  EXPECT_FLOAT_EQ(s.GetFloat("tiny"), -3.4e38f);
  EXPECT_TRUE(s.HasKey("empty"));
  EXPECT_FLOAT_EQ(s.GetFloat("zero", 1.f), 0.f);
  EXPECT_TRUE(Log::lines().empty());
  EXPECT_TRUE(Copies(dir.path()).empty());
}

// Not damage: the file may be fine, and another start (with the right permissions) must still
// find it.
TEST(SettingsStore, UnreadableFileIsReportedAndLeftAlone) {
  test::TempDir dir;
  fs::permissions(dir.path(), fs::perms::all);
  fs::path file = dir.path() / "settings.json";
  const std::string text = R"({"coins": 300})";
  WriteFile(file, text);
  fs::permissions(file, fs::perms::none);
  EXPECT_EXIT(
      {
        // Root reads every file; a player's account does not.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        test::TestWorld w;
        SettingsStore s;
        s.Open(file);
        bool ok = s.GetInt("coins", 7) == 7 && LinesContaining("cannot be read") == 1 &&
                  LinesContaining("Permission denied") == 1;
        s.SetInt("coins", 50);
        s.Save();  // plays on in memory
        ok = ok && s.GetInt("coins") == 50;
        _exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadAll(file), text) << "not moved, not overwritten";
  EXPECT_TRUE(Copies(dir.path()).empty());
}

// A pipe, a device or a folder where the file should be, or a file far too large: start at once
// from the defaults, and keep playing with a good file from then on.
TEST(SettingsStore, OnlyARegularFileOfSaneSizeIsRead) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"a link to an endless device",
       [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"a huge file",
       [](const fs::path& p) {
         WriteFile(p, "{");
         fs::resize_file(p, 3ull << 30);  // sparse: costs no disk
       }},
  };
  for (auto& c : cases) {
    test::TempDir dir;
    fs::path file = dir.path() / "settings.json";
    c.make(file);
    test::TestWorld w;
    SettingsStore s;
    s.Open(file);
    EXPECT_TRUE(s.values().empty()) << c.what;
    EXPECT_EQ(LinesContaining("warning: "), 1) << c.what;
    s.SetInt("coins", 5);
    EXPECT_TRUE(s.Save()) << c.what;
    SettingsStore again;
    again.Open(file);
    EXPECT_EQ(again.GetInt("coins"), 5) << c.what;
  }
}

// A full or read-only disk: one warning, not one a frame, and the save goes through once the
// folder can be written again.
TEST(SettingsStore, UnwritableFolderWarnsOnceAndRetries) {
  test::TempDir dir;
  fs::path blocker = dir.path() / "data";
  WriteFile(blocker, "not a folder");
  test::TestWorld w;
  w.world.settings().Open(blocker / "settings.json");
  for (int i = 0; i < 3000; ++i) {
    w.world.settings().SetInt("counter", i);
    w.Frame();
  }
  EXPECT_EQ(LinesContaining("could not be written"), 1);
  EXPECT_EQ(LinesContaining("warning: "), 1);
  fs::remove(blocker);
  fs::create_directory(blocker);
  int frames = 0;
  while (!fs::exists(blocker / "settings.json") && frames < 5000) {
    w.Frame();
    ++frames;
  }
  ASSERT_TRUE(fs::exists(blocker / "settings.json")) << "never retried";
  EXPECT_EQ(nlohmann::json::parse(ReadAll(blocker / "settings.json"))["counter"], 2999);
  EXPECT_EQ(LinesContaining("could not be written"), 1);
}

// The writer dies at each step of a save: the file on disk is always the last complete save.
TEST(SettingsStore, WriterKilledAtAnyStepOfASaveLeavesTheLastSave) {
  using Stage = SettingsStore::WriteStage;
  for (Stage stage : {Stage::Truncated, Stage::Written, Stage::Synced}) {
    test::TempDir dir;
    fs::path file = dir.path() / "settings.json";
    {
      SettingsStore s;
      s.Open(file);
      s.SetInt("counter", 1);
      ASSERT_TRUE(s.Save());
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SettingsStore s;
      s.Open(file);
      s.SetInt("counter", 2);
      s.SetString("padding", std::string(100000, 'x'));
      s.SetWriteHookForTests([stage](Stage at) {
        if (at == stage) raise(SIGKILL);
      });
      s.Save();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the hook did not run at stage " << int(stage);
    auto doc = nlohmann::json::parse(ReadAll(file), nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << "stage " << int(stage);
    EXPECT_EQ(doc, nlohmann::json::parse(R"({"counter": 1})")) << "stage " << int(stage);
  }
}

// The game killed at random frames while it changes a setting every frame: the file on disk is
// always readable and holds the last finished frame's value, or the one of the frame in progress.
TEST(SettingsStore, KilledAtRandomFramesTheSaveIsAtMostOneFrameOld) {
  test::TempDir dir;
  fs::path file = dir.path() / "settings.json";
  // The child reports the last frame it finished through memory both processes share.
  auto* finished = static_cast<volatile int*>(
      mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(finished, MAP_FAILED);
  Random::InitState(18);
  for (int round = 0; round < 40; ++round) {
    *finished = -1;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      test::TestWorld w;
      w.world.settings().Open(file);
      int first = w.world.settings().GetInt("frame", 0) + 1;
      for (int frame = first;; ++frame) {
        w.world.settings().SetInt("frame", frame);
        w.world.settings().SetString("padding",
                                     std::string(static_cast<std::size_t>(frame % 3000), 'x'));
        w.Frame();
        *finished = frame;
      }
    }
    while (*finished < 0) usleep(500);
    usleep(static_cast<useconds_t>(Random::Range(0, 20000)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    int last = *finished;
    auto doc = nlohmann::json::parse(ReadAll(file), nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << "round " << round;
    int saved = doc["frame"].get<int>();
    EXPECT_GE(saved, last) << "round " << round << ": the save lost a finished frame";
    EXPECT_LE(saved, last + 1) << "round " << round;
    EXPECT_EQ(doc["padding"].get<std::string>().size(), static_cast<std::size_t>(saved % 3000));
  }
  munmap(const_cast<int*>(finished), sizeof(int));
}
