// Every animation parameter the enemies drive is a Bool of the enemy robots' graph; a name the
// graph lacks is found nowhere.
#include <gtest/gtest.h>

#include "engine/anim/AnimContent.h"
#include "engine/anim/AnimatorController.h"
#include "game/combat/EnemyAnimParams.h"

namespace mc::test {
namespace {

TEST(EnemyAnimParams, EveryParameterTheEnemiesDriveIsABoolOfTheirGraph) {
  const auto graph = AnimContent::Controller("enemy_robot");
  ASSERT_NE(graph, nullptr);
  for (AnimParam p : EnemyAnim::kAll) {
    const int index = graph->FindParameter(p);
    ASSERT_GE(index, 0) << p.name();
    EXPECT_EQ(index, graph->FindParameter(p.name()));
    EXPECT_EQ(graph->parameters()[index].type, AnimatorControllerParameterType::Bool) << p.name();
  }
  EXPECT_LT(graph->FindParameter(AnimParam{"Attack"}), 0);
}

}  // namespace
}  // namespace mc::test
