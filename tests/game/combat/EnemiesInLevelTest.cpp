// The enemies of the shooting and dual levels in the game itself: each level has at least its
// kill target of them, standing on the navigation mesh with their patrols in reach; killing them
// counts on the HUD and the last kill of a shooting level ends it; their hits wear the robot down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/Button.h"
#include "game/combat/AI.h"
#include "game/combat/EnemyAttack.h"
#include "game/combat/EnemyDamage.h"
#include "game/combat/NPCRegistry.h"
#include "game/combat/WaypointGroup.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GpUiManager.h"
#include "game/flow/LevelModel.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameConstants.h"
#include "game/state/Tags.h"
#include "tests/support/GameLevelTest.h"

namespace mc::test {
namespace {

class EnemiesInLevel : public GameLevelTest {
 protected:
  void Play(int level) { GameLevelTest::Play(level, 10); }
  // The enemies built for the played level, living or not, switched on or not.
  std::vector<AI*> LevelEnemies(int level) const {
    GameObject* content = GameObject::Find("LevelHandler");
    Transform* t =
        content ? content->transform().Find("Level" + std::to_string(level) + "/LevelContent")
                : nullptr;
    return t ? t->gameObject()->GetComponentsInChildren<AI>(true) : std::vector<AI*>{};
  }
  static bool Active(const std::string& path) {
    auto* o = GameObject::Find(path);
    return o && o->activeInHierarchy();
  }
  void Kill(AI* ai) {
    // As the coordinator's bullet rule does, report after report.
    EnemyDamage* health = ai->damageComponent.get();
    while (!health->dead()) health->ApplyDamage(7.f, {}, {}, gameplay->robot(), true, false);
  }
};

TEST_F(EnemiesInLevel, EveryFightingLevelHasItsKillTargetOnTheMeshWithPatrolsInReach) {
  for (int level : {3, 5, 7, 8, 10, 11, 14, 15}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Play(level);
    GameObject* model = GameObject::Find("LevelHandler")->transform().GetChild(level)->gameObject();
    const int target = model->GetComponent<LevelModel>()->criminalCount;
    std::vector<AI*> enemies = LevelEnemies(level);
    EXPECT_GE(static_cast<int>(enemies.size()), target);
    EXPECT_GT(target, 0);
    const Vector3 start = model->GetComponent<LevelModel>()->startPosition->transform().position();
    int hunters = 0;
    for (AI* ai : enemies) {
      SCOPED_TRACE(ai->gameObject()->name);
      const Vector3 at = ai->transform().position();
      NavMeshHit floor;
      ASSERT_TRUE(NavMesh::SamplePosition(at, floor, 1.f));
      EXPECT_LT(math::Distance(floor.position, at), 0.6f);
      EXPECT_TRUE(ai->CompareTag(Tags::Enemy));
      EXPECT_NE(ai->factionNum, 1);  // they fight from the start
      NavMeshPath path;
      if (ai->huntPlayer) {
        ++hunters;
        EXPECT_TRUE(NavMesh::CalculatePath(at, start, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
      }
      if (!ai->waypointGroup) continue;
      for (const Ref<GameObject>& p : ai->waypointGroup->wayPoints) {
        EXPECT_TRUE(NavMesh::CalculatePath(at, p->transform().position(), path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << p->name;
      }
    }
    EXPECT_GE(hunters, 1);
  }
}

TEST_F(EnemiesInLevel, RealKillsCountAndTheLastOneEndsTheLevel) {
  Play(3);
  TakeControl();
  // The gang first; its backup, hidden in the south park until the robot walks in, after it.
  std::vector<AI*> enemies = LevelEnemies(3);
  ASSERT_EQ(enemies.size(), 7u);
  w.Frame();
  auto* registry = NPCRegistry::Find();
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(registry->Npcs().size(), 4u);
  for (int i = 0; i < 3; ++i) {
    Kill(enemies[static_cast<std::size_t>(i)]);
    w.Frame();
    EXPECT_EQ(hud->criminalCount->text, std::to_string(i + 1) + "/4");
  }
  // One short of the target: the level goes on.
  w.Seconds(2.f);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
  EXPECT_FALSE(Active("LevelCompleteDialogue"));
  EXPECT_EQ(registry->Npcs().size(), 1u);
  Kill(enemies[3]);
  EXPECT_FLOAT_EQ(Time::timeScale, 0.3f);
  w.Seconds(4.5f);
  EXPECT_TRUE(Active("LevelCompleteDialogue"));
  EXPECT_TRUE(registry->Npcs().empty());
}

TEST_F(EnemiesInLevel, AnEnemyHitOnTheRobotTakesItsDamageOffTheRobotsHealth) {
  Play(3);
  TakeControl();
  auto* health = gameplay->robot()->GetComponent<HeroControllerExtension>();
  std::vector<float> hits;
  auto onHit = EnemyAttack::ConsumeHealth::FromFunction([&](float d) { hits.push_back(d); }, this);
  EnemyAttack::ConsumePlayerHealth += onHit;
  const float before = health->healthLeft;
  // Stand in front of one of them: it shoots.
  AI* ai = LevelEnemies(3).front();
  EnemyAttack* gun = ai->attackComponent.get();
  gun->spread = 0.f;
  GameObject* robot = gameplay->robot();
  robot->transform().SetPosition(ai->transform().position() + ai->transform().forward() * 6.f);
  w.Frame();
  for (int i = 0; i < 5; ++i) gun->FireShot();
  EnemyAttack::ConsumePlayerHealth -= onHit;
  ASSERT_EQ(hits.size(), 5u);
  float taken = 0.f;
  for (float d : hits) taken += d;
  EXPECT_NEAR(before - health->healthLeft, taken, 1e-3f);
  EXPECT_TRUE(gameplay->hitParticles[0]->activeSelf());
}

}  // namespace
}  // namespace mc::test
