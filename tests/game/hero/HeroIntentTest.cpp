// The robot reads the step's intent, field by field: a test stands an intent in for the devices
// and the hero's inputs follow it, and nothing of it stays once it is let go.
#include <string>

#include "engine/core/Time.h"
#include "game/hero/HeroAnimParams.h"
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

// A direction tapped twice within the double-tap window evades that way; once, or twice too far
// apart, does not.
TEST_F(HeroIntent, ADirectionTappedTwiceInTheIntentEvadesThatWay) {
  using P = PlayerIntent::Presses;
  struct Case {
    const char* name;
    bool P::*press;
    AnimParam evade;
    int taps;
    double apart;  // seconds between the taps
    bool evades;
  };
  const Case cases[] = {
      {"forward twice", &P::forward, HeroAnim::Evade_F, 2, 0.2, true},
      {"left twice", &P::left, HeroAnim::Evade_L, 2, 0.2, true},
      {"right once", &P::right, HeroAnim::Evade_R, 1, 0.2, false},
      {"back twice, too far apart", &P::back, HeroAnim::Evade_B, 2, 0.8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerIntent::Hold({});
    w.Seconds(2.0);  // any earlier window and cool-down run out
    bool evaded = false;
    auto watch = [&](double seconds) {
      for (double t = 0; t < seconds; t += Time::fixedDeltaTime) {
        w.Frame();
        evaded = evaded || anim->GetBool(c.evade) || State().find("Evade") != std::string::npos;
      }
    };
    for (int i = 0; i < c.taps; ++i) {
      PlayerIntent tap;
      tap.stepPresses.*c.press = true;
      PlayerIntent::Hold(tap);
      w.Frame();
      PlayerIntent::Hold({});
      watch(i + 1 < c.taps ? c.apart : 0.5);
    }
    EXPECT_EQ(evaded, c.evades);
  }
  PlayerIntent::Release();
}

}  // namespace
}  // namespace mc::test
