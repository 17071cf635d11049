#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/platform/DeviceClock.h"
#include "game/frontend/DailyAwardHandler.h"
#include "game/frontend/DailyRewardManager.h"
#include "game/state/DateTimeCode.h"
#include "game/state/GameConstants.h"
#include "tests/support/TestWorld.h"

using namespace mc;
using namespace std::chrono_literals;

namespace {
// Runs of the application against a clock the test moves: each run creates the manager when
// it starts (and again where a test says so) and stores the clock when it quits.
class DailyReward : public ::testing::Test {
 protected:
  void SetUp() override {
    DeviceClock::Use(&clock);
    DailyRewardManager::OnClaimReward +=
        DailyRewardManager::ClaimReward::FromFunction([this] { ++announced; }, this);
  }
  void TearDown() override { DeviceClock::Use(nullptr); }
  DailyRewardManager* Create() {
    auto* go = GameObject::Create("DailyRewardManager");
    return go->AddComponent<DailyRewardManager>();
  }
  // The announcement comes 1 s after creation.
  int AnnouncedAfterASecond() {
    announced = 0;
    w.Seconds(1.1);
    return announced;
  }
  void StartRun() {
    GameConstants::ResetForNewRun();
    manager = Create();
  }
  void Quit() {
    manager->OnApplicationQuit();
    Destroy(manager->gameObject());
    w.Frame();
  }
  double StoredHours() {
    auto span = ParseTimeSpan(PlayerPrefs::GetString("differnce", "x"));
    return span ? span->TotalHours() : -1.0;
  }

  test::TestWorld w;
  SettableClock clock{std::chrono::system_clock::time_point{} + 20'000 * 24h};
  DailyRewardManager* manager = nullptr;
  int announced = 0;
};
}  // namespace

TEST_F(DailyReward, FreshInstallAnnouncesOnceAndCountsNothing) {
  StartRun();
  EXPECT_EQ(PlayerPrefs::GetInt("playingForTheFirstTime", 0), 1);
  EXPECT_EQ(announced, 0) << "the announcement waits 1 s";
  EXPECT_EQ(AnnouncedAfterASecond(), 1);
  EXPECT_EQ(GameConstants::difference->ticks, 0);
  EXPECT_EQ(AnnouncedAfterASecond(), 0) << "no second announcement";
}

// The three timelines: 2 h run + 23 h closed; 2 h + 10 h, then a 3 h run + 9 h closed.
TEST_F(DailyReward, TwoHourRunThenTwentyThreeHoursClosedFallsDue) {
  StartRun();
  AnnouncedAfterASecond();
  clock.Advance(2h);
  Quit();
  EXPECT_DOUBLE_EQ(StoredHours(), 2.0);
  clock.Advance(23h);
  StartRun();
  EXPECT_TRUE(Log::Contains("Claim Reward"));
  EXPECT_EQ(AnnouncedAfterASecond(), 1);
  EXPECT_EQ(GameConstants::difference->ticks, 0);
  // Stored as reset at once: a crash now, or another creation in this run, pays nothing more.
  EXPECT_DOUBLE_EQ(StoredHours(), 0.0);
  Destroy(manager->gameObject());
  manager = Create();
  EXPECT_EQ(AnnouncedAfterASecond(), 0);
}

TEST_F(DailyReward, TwelveHoursThenExactlyTwentyFourFallsDue) {
  StartRun();
  AnnouncedAfterASecond();
  clock.Advance(2h);
  Quit();
  clock.Advance(10h);
  StartRun();
  EXPECT_EQ(AnnouncedAfterASecond(), 0);
  EXPECT_DOUBLE_EQ(GameConstants::difference->TotalHours(), 12.0);
  clock.Advance(3h);  // created only at the start of this run
  Quit();
  // A second short of 24 h is not due...
  clock.Advance(9h - 1s);
  StartRun();
  EXPECT_EQ(AnnouncedAfterASecond(), 0);
  EXPECT_DOUBLE_EQ(GameConstants::difference->TotalHours(), 24.0 - 1.0 / 3600.0);
  Quit();
  // ...and that second makes it.
  clock.Advance(1s);
  StartRun();
  EXPECT_DOUBLE_EQ(GameConstants::difference->TotalHours(), 0.0);
  EXPECT_EQ(AnnouncedAfterASecond(), 1);
}

// A manager created again late in a run (every load of its scene creates it) must not count
// the part of the run before that creation twice.
TEST_F(DailyReward, RecreationMidRunCountsTheRunOnce) {
  StartRun();
  AnnouncedAfterASecond();
  clock.Advance(1h);
  Quit();
  StartRun();
  clock.Advance(5h);
  Destroy(manager->gameObject());
  manager = Create();  // the scene reloads 5 h into the run
  clock.Advance(1h);
  Quit();
  EXPECT_DOUBLE_EQ(StoredHours(), 1.0 + 6.0);
}

TEST_F(DailyReward, DamagedStoredClockIsTreatedAsAbsent) {
  struct Case {
    const char* sysString;
    const char* differnce;
  } cases[] = {
      {"yesterday", "02:00:00"}, {"-12a4", "02:00:00"}, {"", "garbage"}, {"12.5", "1.02:03:04:05"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sysString) + " / " + c.differnce);
    Log::ClearMemory();
    PlayerPrefs::SetInt("playingForTheFirstTime", 1);
    PlayerPrefs::SetString("sysString", c.sysString);
    PlayerPrefs::SetString("differnce", c.differnce);
    StartRun();
    EXPECT_TRUE(Log::Contains("treated as absent"));
    EXPECT_EQ(AnnouncedAfterASecond(), 0);
    EXPECT_LT(GameConstants::difference->TotalHours(), 24.0);
    Quit();
    // The next quit writes sound values again.
    EXPECT_TRUE(ParseDateTimeCode(PlayerPrefs::GetString("sysString", "")).has_value());
    EXPECT_GE(StoredHours(), 0.0);
  }
}

TEST_F(DailyReward, ClockSetBackCountsNoNegativeTime) {
  StartRun();
  AnnouncedAfterASecond();
  clock.Advance(20h);
  Quit();
  clock.Advance(-30h);
  StartRun();
  EXPECT_DOUBLE_EQ(GameConstants::difference->TotalHours(), 20.0);
}

TEST_F(DailyReward, ClaimPaysFiftyAndCloses) {
  PlayerPrefs::SetInt("coins", 120);
  auto* dialog = GameObject::Create("DailyAward");
  auto* handler = dialog->AddComponent<DailyAwardHandler>();
  w.Frame();
  handler->ClaimAwardClicked();
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 170);
  EXPECT_FALSE(dialog->activeSelf());
}

// Coins stored near the top of their range: the claim stops at the largest balance instead of
// wrapping round to a negative one.
TEST_F(DailyReward, ClaimNeverOverflowsTheBalance) {
  const int kMax = std::numeric_limits<int>::max();
  const std::pair<int, int> rows[] = {{kMax - 50, kMax}, {kMax - 49, kMax}, {kMax, kMax}};
  for (auto [stored, after] : rows) {
    PlayerPrefs::SetInt("coins", stored);
    auto* dialog = GameObject::Create("DailyAward");
    dialog->AddComponent<DailyAwardHandler>()->ClaimAwardClicked();
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), after) << stored;
    Destroy(dialog);
    w.Frame();
  }
}

// Stored clock values far from the present: a quit time the device clock cannot hold is treated
// as absent; an accumulated time at the top of its range saturates (and so falls due) instead of
// overflowing into a negative span.
TEST_F(DailyReward, FarAwayQuitTimesAndHugeSpansNeverOverflow) {
  const std::string hourAgo =
      DateTimeCodeText(EncodeLocalTime(clock.Now() - std::chrono::hours(1)));
  struct Case {
    std::string sysString, differnce;
    bool absent, due;
  };
  const Case cases[] = {
      {"0", "02:00:00", true, false},                     // year 1, universal
      {"-9223372036854775808", "02:00:00", true, false},  // year 1, local
      {"-8276979463254775808", "02:00:00", true, false},  // year 3000
      {"-8718776791254775808", "02:00:00", true, false},  // year 1600
      {"-8687219839254775808", "02:00:00", false, true},  // year 1700: centuries ago, due
      {hourAgo, "02:00:00", false, false},                // the near side: 3 h, nothing due
      {hourAgo, "10675199.02:48:05.4775807", false, true},
      {hourAgo, "10675198.02:48:05", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sysString + " / " + c.differnce);
    Log::ClearMemory();
    PlayerPrefs::SetInt("playingForTheFirstTime", 1);
    PlayerPrefs::SetString("sysString", c.sysString);
    PlayerPrefs::SetString("differnce", c.differnce);
    StartRun();
    EXPECT_EQ(Log::Contains("\"sysString\"") && Log::Contains("treated as absent"), c.absent);
    EXPECT_GE(GameConstants::difference->ticks, 0);
    EXPECT_EQ(AnnouncedAfterASecond(), c.due ? 1 : 0);
    if (!c.due) {
      EXPECT_DOUBLE_EQ(GameConstants::difference->TotalHours(), c.absent ? 2.0 : 3.0);
    }
    Quit();
    EXPECT_GE(StoredHours(), 0.0);
  }
}

// The quit adds the run to a span already at the top of its range.
TEST_F(DailyReward, QuitAddingToAHugeSpanSaturates) {
  StartRun();
  AnnouncedAfterASecond();
  GameConstants::difference = {std::numeric_limits<std::int64_t>::max() - 10};
  clock.Advance(1h);
  Quit();
  EXPECT_EQ(ParseTimeSpan(PlayerPrefs::GetString("differnce", ""))->ticks,
            std::numeric_limits<std::int64_t>::max());
}
