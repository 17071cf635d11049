// The robot reads the step's intent, field by field: a test stands an intent in for the devices
// and the hero's inputs follow it, and nothing of it stays once it is let go.
#include "game/state/PlayerIntent.h"
#include "tests/game/hero/HeroFixture.h"

namespace mc::test {
namespace {

using HeroIntent = HeroTest;

TEST_F(HeroIntent, TheRobotReadsTheStepsIntent) {
  struct Case {
    const char* name;
    bool sprint;
    float turn;  // what the robot turns by: the look, held off while sprinting
  };
  for (const Case& c : {Case{"walking", false, 0.3f}, Case{"sprinting", true, 0.f}}) {
    SCOPED_TRACE(c.name);
    PlayerIntent intent;
    intent.move = {0.5f, -0.25f};
    intent.look = {0.3f, -0.2f};
    intent.sprint = c.sprint;
    intent.stepPresses.walk = true;
    intent.stepPresses.throwing = true;
    PlayerIntent::Hold(intent);
    w.Frame();
    EXPECT_EQ(hero->h, 0.5f);
    EXPECT_EQ(hero->v, -0.25f);
    EXPECT_EQ(hero->mX, c.turn);
    EXPECT_EQ(hero->doLShift, c.sprint);
    EXPECT_TRUE(hero->doWalk);
    EXPECT_TRUE(hero->doThrow);
    EXPECT_FALSE(hero->doClimb) << "a press not asked for";
  }
  PlayerIntent::Release();
  w.Frame();
  EXPECT_EQ(hero->h, 0.f);
  EXPECT_EQ(hero->v, 0.f);
  EXPECT_FALSE(hero->doWalk);
  EXPECT_FALSE(hero->doThrow);
}

}  // namespace
}  // namespace mc::test
