// Every animation parameter the hero drives is in the robot's graphs, under the type the hero
// gives it; a name no graph has is found in none.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimatorController.h"
#include "game/hero/HeroAnimParams.h"
#include "tests/game/hero/HeroFixture.h"

namespace mc::test {
namespace {

using HeroAnimParams = HeroTest;

TEST_F(HeroAnimParams, EveryParameterTheHeroDrivesIsInItsGraphs) {
  const HeroCtrl::AnimControllers& g = hero->animCtrl;
  const HeroCtrl::Graph graphs[] = {
      g.baseC, g.climb, g.swim, g.fly, g.baseCWithPersonInHand, g.flyWithPersonInHand};
  auto graphsWith = [&](AnimParam p) {
    int found = 0;
    for (const HeroCtrl::Graph& graph : graphs) {
      if (!graph) continue;
      const int index = graph->FindParameter(p);
      EXPECT_EQ(index, graph->FindParameter(p.name())) << p.name() << " in " << graph->name();
      found += index >= 0;
    }
    return found;
  };
  for (AnimParam p : HeroAnim::kAll) EXPECT_GT(graphsWith(p), 0) << p.name();
  EXPECT_EQ(graphsWith(AnimParam{"NoSuchParameter"}), 0);
  // The ground graph has what every ground step sets.
  for (AnimParam p : {HeroAnim::AxisX, HeroAnim::AxisY, HeroAnim::Grounded, HeroAnim::Jump})
    EXPECT_TRUE(anim->HasParameter(p)) << p.name();
}

}  // namespace
}  // namespace mc::test
