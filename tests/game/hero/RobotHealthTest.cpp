// The robot's end: destroyed once, by the hit that empties its health while the player has the
// controls, and never by the hit before it, a hit while the controls are away, or a hit after
// the level is decided.
#include <gtest/gtest.h>

#include <vector>

#include "game/hero/RobotHealth.h"
#include "game/state/GameConstants.h"
#include "game/state/PlayerControl.h"
#include "tests/game/hero/HeroFixture.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

class Destructions {
 public:
  Destructions() : h_(RobotHealth::Destroyed::FromFunction([this] { ++count; }, this)) {
    RobotHealth::RobotDestroyed += h_;
  }
  ~Destructions() { RobotHealth::RobotDestroyed -= h_; }
  int count = 0;

 private:
  RobotHealth::Destroyed h_;
};

TEST(RobotHealthRule, OnlyAnEmptyBarInThePlayersHandsDestroysAndOnlyOnce) {
  struct Report {
    float fraction;
    bool inHand, destroys;
  };
  struct Case {
    const char* what;
    std::vector<Report> reports;
    int reason;
  };
  const Case cases[] = {
      {"a sliver left", {{0.001f, true, false}}, 0},
      {"the killing hit", {{0.f, true, true}}, 1},
      {"empty while the controls are away", {{0.f, false, false}}, 0},
      {"empty away, then hit again in hand", {{0.f, false, false}, {0.f, true, true}}, 1},
      {"hit again after the end", {{0.f, true, true}, {0.f, true, false}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    bool inHand = false;
    PlayerControl::SetSource(PlayerControl::Source::FromFunction([&] { return inHand; }, &inHand));
    Destructions seen;
    RobotHealth health;
    int destroyed = 0;
    for (const Report& r : c.reports) {
      inHand = r.inHand;
      EXPECT_EQ(health.HealthAfterHit(r.fraction), r.destroys);
      destroyed += r.destroys;
    }
    EXPECT_EQ(seen.count, destroyed);
    EXPECT_EQ(health.destroyed(), destroyed > 0);
    EXPECT_EQ(GameConstants::reasonOfFailure, c.reason);
  }
}

using RobotHealthOnTheRobot = HeroTest;

// No level answers for the controls here: the player has them.
TEST_F(RobotHealthOnTheRobot, TheHitThatEmptiesTheBarDestroysTheRobotAndTheOneBeforeDoesNot) {
  Destructions seen;
  ext->healthLeft = 10.f;
  ext->ApplyDamage(9.f);  // one short
  EXPECT_EQ(seen.count, 0);
  EXPECT_FALSE(ext->robotHealth().destroyed());
  EXPECT_EQ(GameConstants::reasonOfFailure, 0);
  ext->ApplyDamage(1.f);  // the killing hit
  EXPECT_EQ(seen.count, 1);
  EXPECT_TRUE(ext->robotHealth().destroyed());
  EXPECT_EQ(GameConstants::reasonOfFailure, 1);
  ext->ApplyDamage(5.f);
  EXPECT_EQ(seen.count, 1);
}

TEST_F(RobotHealthOnTheRobot, AfterTheLevelIsDecidedNoHitDestroys) {
  Destructions seen;
  GameConstants::levelComplete = true;
  ext->ApplyDamage(10000.f);
  EXPECT_EQ(seen.count, 0);
  EXPECT_FALSE(ext->robotHealth().destroyed());
}

}  // namespace
}  // namespace mc::test
