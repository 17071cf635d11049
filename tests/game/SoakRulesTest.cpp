// The game's invariants as the monkey soak checks them: each fires where it is broken and only
// there.
#include <gtest/gtest.h>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/scenes/SoakRules.h"
#include "tests/support/TestWorld.h"

using namespace mc;

TEST(SoakRules, InvariantsFireOnlyWhereBroken) {
  struct Case {
    int coins;
    float timeScale;
    float health, total;
    const char* broken;  // empty: all hold
  };
  // The limits themselves hold: health 0 of 100 and the largest int of coins break nothing. Time
  // scale is not a plain range, since 0.3 and 1 pass while 0.5 between them fails.
  const Case cases[] = {
      {0, 1.f, 100.f, 100.f, ""},
      {2147483647, 0.3f, 0.f, 100.f, ""},
      {5, 0.00001f, 50.f, 100.f, ""},
      {-1, 1.f, 100.f, 100.f, "coins negative: -1"},
      {0, 0.f, 100.f, 100.f, "time scale"},
      {0, 0.5f, 100.f, 100.f, "time scale"},
      {0, 1.f, 100.5f, 100.f, "health outside its range"},
      {0, 1.f, -0.1f, 100.f, "health outside its range"},
  };
  for (auto& c : cases) {
    test::TestWorld w;
    auto* robot = GameObject::Create("Robot");
    robot->tag = "Player";
    auto* hero = robot->AddComponent<HeroControllerExtension>();
    w.Frame();
    // Set after the first frame, so that start-up work of the component cannot overwrite the
    // case's values.
    hero->healthLeft = c.health;
    hero->totalHealth = c.total;
    PlayerPrefs::SetInt("coins", c.coins);
    Time::timeScale = c.timeScale;
    auto broken = BrokenGameInvariants();
    // Put back before the checks, because a failing ASSERT leaves the test at once and would leak
    // the scale into later tests.
    Time::timeScale = 1.f;
    if (*c.broken) {
      // Exactly one message proves that no other rule fired, and makes reading broken[0] valid.
      ASSERT_EQ(broken.size(), 1u) << c.broken;
      EXPECT_NE(broken[0].find(c.broken), std::string::npos) << broken[0];
    } else {
      EXPECT_TRUE(broken.empty()) << broken[0];
    }
  }
}
