#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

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
  EXPECT_FALSE(fs::exists(dir.path() / "settings.json.tmp"));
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
