/*
 * Tests the front end's edges with the outside world: opening addresses, loading the content
 * files, writing analytics events and fetching remote settings. Each test drives the real code
 * through static calls and feeds it files from a temporary directory or a recording callback in
 * place of the desktop. Because the launcher and the analytics path are static settings, the tests
 * that change them put them back at their end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <sys/stat.h>
#include "engine/core/ContentFile.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/platform/UrlOpener.h"
#include "game/frontend/FrontEndContent.h"
#include "tests/support/TestWorld.h"

using namespace mc;

TEST(UrlOpener, OnlyHttpAndHttpsReachTheDesktopOpener) {
  std::vector<std::string> launched;
  // Records each address instead of opening it, so the test can tell a refused address from one
  // handed on.
  UrlOpener::SetLauncher([&](const std::string& url) {
    launched.push_back(url);
    return true;
  });
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://talvex.games/privacy", true},
      {"HTTP://example.org/a?b=c", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///nohost", false},
      {"https://a.org/x y", false},
      {"https://a.org/\n--help", false},
      {"--version", false},
      {"", false},
  };
  for (const auto& c : cases) {
    launched.clear();
    EXPECT_EQ(UrlOpener::Open(c.url), c.opens) << c.url;
    // The return value alone is not enough: a refused address must also never have reached the
    // launcher.
    EXPECT_EQ(launched.size(), c.opens ? 1u : 0u) << c.url;
  }
  // The lambda holds a reference to the local `launched`, so it must not stay installed once this
  // test returns.
  UrlOpener::SetLauncher(nullptr);
}

TEST(FrontEndContent, ShippedFilesLoad) {
  auto c = FrontEndContent::Load(ContentDir() / "frontend");
  ASSERT_EQ(c.robots.size(), 5u);
  EXPECT_EQ(c.robots[0].price, 0);
  EXPECT_GE(c.levels.size(), 21u);
  EXPECT_TRUE(UrlOpener::IsOpenable(c.urls.store));
  // With an empty list the loop below would check nothing and still pass.
  ASSERT_FALSE(c.tips.empty());
  for (const auto& tip : c.tips) EXPECT_FALSE(tip.empty());
}

TEST(FrontEndContent, BadFileNamesFileFieldAndExpectation) {
  test::TempDir dir;
  // Load gets a complete, valid directory, so the one field changed by a case is the only thing
  // wrong in it.
  for (const char* f : {"robots.json", "level_cards.json", "urls.json", "tips.json"})
    std::filesystem::copy_file(ContentDir() / "frontend" / f, dir.path() / f);
  // `pointer` is a JSON pointer counted from zero: "/robots/3/plays" is the `plays` field of the
  // fourth robot, which the message must name as robots[3].plays.
  struct Case {
    const char* file;
    const char* pointer;
    nlohmann::json value;
    const char* message;
  } cases[] = {
      {"robots.json", "/robots/3/plays", 4,
       "robots.json: robots[3].plays: expected a gameplay robot index from 0 to 3"},
      {"robots.json", "/robots/1/price", "cheap",
       "robots.json: robots[1].price: expected a whole number"},
      // Too large for a whole number of the game: it must not wrap round to a free robot.
      {"robots.json", "/robots/1/price", 4294967296LL,
       "robots.json: robots[1].price: expected a whole number from"},
      {"robots.json", "/robots/4/price", 1000001,
       "robots.json: robots[4].price: expected a whole number from 0 to 1000000"},
      {"robots.json", "/robots/4/price", -1,
       "robots.json: robots[4].price: expected a whole number from 0 to 1000000"},
      {"robots.json", "/robots/2/stamina", 1e300,
       "robots.json: robots[2].stamina: expected a number"},
      {"robots.json", "/robots/2/power", 1.5,
       "robots.json: robots[2].power: expected a number from 0 to 1"},
      {"urls.json", "/privacy", "ftp://x.org",
       "urls.json: privacy: expected an http or https address"},
      {"level_cards.json", "/cards/4/title", "",
       "level_cards.json: cards[4].title: expected a title"},
      {"tips.json", "/tips/2", "", "tips.json: tips[2]: expected a tip that is not empty"},
      {"tips.json", "/tips/0", 7, "tips.json: tips[0]: expected a text"},
      {"tips.json", "/tips", nlohmann::json::array(),
       "tips.json: tips: expected a list of at least one tip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    auto path = dir.path() / c.file;
    auto original = ContentDir() / "frontend" / c.file;
    // Parsed from the shipped file, not the temporary copy, so changes never add up from case to
    // case.
    nlohmann::json j = nlohmann::json::parse(std::ifstream(original));
    j[nlohmann::json::json_pointer(c.pointer)] = c.value;
    // The unnamed stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(path) << j.dump();
    try {
      FrontEndContent::Load(dir.path());
      // Reached only when Load accepts the bad value; without it such a case would pass unnoticed.
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      // A substring match, so a case may give just the start of a message, as the one ending in
      // "whole number from" does.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // Restores the file for the next case: a robots.json left broken could be reported in place of
    // the fault planted in urls.json. Without overwrite_existing, copy_file fails on a target that
    // exists.
    std::filesystem::copy_file(original, path, std::filesystem::copy_options::overwrite_existing);
  }
}

TEST(AnalyticsSink, AppendsOneJsonLinePerEvent) {
  test::TempDir dir;
  AnalyticsSink::SetFile(dir.path() / "analytics.jsonl");
  AnalyticsSink::LogLevelEvent("Level_Start", 3);
  AnalyticsSink::LogLevelEvent("Level_complete", 3);
  AnalyticsSink::LogLevelEvent("Level_Fail", 12);
  // Read while the sink is still set to this file, so the events must be written out by the time
  // each call returns.
  std::ifstream in(dir.path() / "analytics.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1]["event"], "Level_complete");
  EXPECT_EQ(lines[2]["level"], 12);
  EXPECT_TRUE(lines[0]["time"].is_string());
  // The path would otherwise outlast this test and its directory.
  AnalyticsSink::SetFile({});
}

TEST(RemoteConfig, FlagFetchedIntoTheStoredSettings) {
  test::TestWorld w;
  test::TempDir dir;
  auto file = dir.path() / "remote.json";
  std::ofstream(file) << R"({"RemoteConfigCheck": 1})";
  EXPECT_TRUE(RemoteConfig::FetchFrom(file));
  // The default of -1 tells a flag that was never stored from the fetched 1.
  EXPECT_EQ(PlayerPrefs::GetInt("RemoteConfigCheck", -1), 1);
  // In turn: JSON that breaks off, a text where a number belongs, and a list in place of an
  // object.
  for (const char* bad : {"{", R"({"RemoteConfigCheck": "yes"})", "[]"}) {
    std::ofstream(file) << bad;
    EXPECT_FALSE(RemoteConfig::FetchFrom(file)) << bad;
    EXPECT_EQ(PlayerPrefs::GetInt("RemoteConfigCheck", -1), 1)
        << "a bad file keeps the stored flag";
  }
  EXPECT_FALSE(RemoteConfig::FetchFrom(dir.path() / "missing.json"));
  // The local copy sits in the player's data folder: a pipe or a device there must not hang the
  // start, nor deep nesting crash it.
  ASSERT_EQ(mkfifo((dir.path() / "pipe.json").c_str(), 0600), 0);
  // /dev/zero never reaches an end, so reading until end of file would not finish.
  std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.json");
  // 100000 lists inside one another are valid JSON, but a parser or destructor that recurses once
  // per level could run out of stack.
  std::ofstream(dir.path() / "deep.json") << std::string(100000, '[') << std::string(100000, ']');
  for (const char* name : {"pipe.json", "zero.json", "deep.json"})
    EXPECT_FALSE(RemoteConfig::FetchFrom(dir.path() / name)) << name;
  EXPECT_EQ(PlayerPrefs::GetInt("RemoteConfigCheck", -1), 1);
}
