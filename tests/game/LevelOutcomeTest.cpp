// The level's end, decided once: what a completion, the tutorial's end and a failure pay,
// unlock and count, on both sides of each rule; and nothing after the level is decided.
#include <gtest/gtest.h>

#include "engine/core/PlayerPrefs.h"
#include "game/flow/LevelOutcome.h"
#include "game/state/GameConstants.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

class Outcome : public ::testing::Test {
 protected:
  // A fresh level: nothing decided, `unlocked` the highest open level, `coins` held.
  void Level(int level, int unlocked, int coins = 100) {
    GameConstants::levelComplete = GameConstants::levelFailed = false;
    GameConstants::currentLevel = level;
    PlayerPrefs::SetInt("LevelsUnlocked", unlocked);
    PlayerPrefs::SetInt("coins", coins);
  }
  static int Unlocked() { return PlayerPrefs::GetInt("LevelsUnlocked"); }
  TestWorld w;
};

TEST_F(Outcome, ACompletionPaysAndUnlocksOnlyFromTheHighestLevelBelowTheLast) {
  struct Case {
    int level, unlocked, after;
  };
  // The highest open level, one below it, the last unlockable level, and a contract level.
  for (Case c :
       {Case{3, 3, 4}, Case{2, 3, 3}, Case{9, 9, 10}, Case{10, 10, 10}, Case{12, 12, 12}}) {
    Level(c.level, c.unlocked);
    EXPECT_EQ(LevelOutcome::Complete(c.level), 150) << c.level;
    EXPECT_EQ(Unlocked(), c.after) << c.level << " " << c.unlocked;
    EXPECT_TRUE(GameConstants::levelComplete);
    EXPECT_TRUE(LevelOutcome::decided());
  }
}

TEST_F(Outcome, TheTutorialsEndUnlocksFromTheHighestLevelWithoutTheCap) {
  struct Case {
    int level, unlocked, after;
  };
  for (Case c : {Case{0, 0, 1}, Case{0, 1, 1}, Case{10, 10, 11}}) {
    Level(c.level, c.unlocked);
    EXPECT_EQ(LevelOutcome::EndTutorial(c.level), 150);
    EXPECT_EQ(Unlocked(), c.after) << c.level << " " << c.unlocked;
  }
}

TEST_F(Outcome, EverySecondFailureOfTheHighestLevelOffersItsUnlock) {
  struct Case {
    int failuresBefore, level, unlocked;
    bool offered;
  };
  for (Case c : {Case{1, 4, 4, true}, Case{0, 4, 4, false}, Case{2, 4, 4, false},
                 Case{1, 3, 4, false}, Case{1, 10, 10, false}}) {
    Level(c.level, c.unlocked);
    GameConstants::levelFailCount = c.failuresBefore;
    const auto failure = LevelOutcome::Fail(c.level);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->offerUnlock, c.offered) << c.failuresBefore << " " << c.level;
    EXPECT_EQ(GameConstants::levelFailCount, c.failuresBefore + 1);
    EXPECT_TRUE(GameConstants::levelFailed);
    EXPECT_EQ(Unlocked(), c.unlocked);  // a failure unlocks nothing by itself
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 100);
  }
}

TEST_F(Outcome, TheUnlockVideoOpensOnlyTheNextOfTheHighestLevelBelowTheLast) {
  struct Case {
    int level, unlocked, after;
  };
  for (Case c : {Case{4, 4, 5}, Case{3, 4, 4}, Case{9, 9, 10}, Case{10, 10, 10}}) {
    Level(c.level, c.unlocked);
    LevelOutcome::UnlockForVideo();
    EXPECT_EQ(Unlocked(), c.after) << c.level << " " << c.unlocked;
  }
}

TEST_F(Outcome, ALevelEndsOnceAndTheFirstEndHolds) {
  Level(3, 3);
  ASSERT_TRUE(LevelOutcome::Fail(3).has_value());
  EXPECT_FALSE(LevelOutcome::Complete(3).has_value());
  EXPECT_FALSE(LevelOutcome::EndTutorial(3).has_value());
  EXPECT_FALSE(LevelOutcome::Fail(3).has_value());
  EXPECT_EQ(GameConstants::levelFailCount, 1);
  EXPECT_FALSE(GameConstants::levelComplete);
  EXPECT_EQ(Unlocked(), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 100);

  Level(3, 3);
  ASSERT_TRUE(LevelOutcome::Complete(3).has_value());
  EXPECT_FALSE(LevelOutcome::Fail(3).has_value());
  EXPECT_FALSE(LevelOutcome::Complete(3).has_value());
  EXPECT_FALSE(GameConstants::levelFailed);
  EXPECT_EQ(GameConstants::levelFailCount, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 150);  // paid once
  EXPECT_EQ(Unlocked(), 4);
}

}  // namespace
}  // namespace mc::test
