// A robot battle: each wave draws its size between its bounds (the upper one excluded) and that
// size is the kill target; its spawn points keep clear of the last wave's; the cut scene shows
// its second part, then places the first wave of hunters and asks for the objective; each wave
// comes once the last is destroyed, and the battle is won with the last wave, not before.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/battles/RobotBattleHandler.h"
#include "game/combat/NPCSpawner.h"
#include "game/scenes/EnemyBuilder.h"
#include "tests/game/combat/WeaponFixture.h"

namespace mc::test {
namespace {

// Fixture that records what the battle's static events report and builds a small battle which
// stays inactive. A test adjusts the battle's fields first, then either calls SelectSpawnPositions
// directly or activates `object` to run the cut scene and the waves.
class Battle : public WeaponLot {
 protected:
  Battle() {
    onCount_ = RobotBattleHandler::EnemiesCount::FromFunction(
        [this](int n) { targets.push_back(n); }, this);
    onObjective_ = RobotBattleHandler::ShowObjective::FromFunction([this] { ++objectives; }, this);
    onWave_ = RobotBattleHandler::WaveStart::FromFunction(
        [this](int wave, int waves) {
          started.push_back({wave, waves});
        },
        this);
    onWon_ = RobotBattleHandler::BattleOver::FromFunction([this] { ++wins; }, this);
    onCut_ = RobotBattleHandler::CutSceneState::FromFunction(
        [this](bool running) { cutScene.push_back(running); }, this);
    RobotBattleHandler::SetEnemiesToKill += onCount_;
    RobotBattleHandler::ShowLevelObjective += onObjective_;
    RobotBattleHandler::WaveStarted += onWave_;
    RobotBattleHandler::BattleWon += onWon_;
    RobotBattleHandler::CutSceneRunning += onCut_;
  }
  // The events are static and outlive the fixture, while the handlers capture `this`; one left
  // subscribed would write into a destroyed fixture during a later test.
  ~Battle() override {
    RobotBattleHandler::SetEnemiesToKill -= onCount_;
    RobotBattleHandler::ShowLevelObjective -= onObjective_;
    RobotBattleHandler::WaveStarted -= onWave_;
    RobotBattleHandler::BattleWon -= onWon_;
    RobotBattleHandler::CutSceneRunning -= onCut_;
  }
  void SetUp() override {
    Bake();
    PlaceRobot({0.f, 0.f, -50.f});
    object = GameObject::Create("Battle");
    object->SetActive(false);  // built off, as a level's content is
    spawner = object->AddComponent<NPCSpawner>();
    battle = object->AddComponent<RobotBattleHandler>();
    battle->spawner = spawner;
    battle->enemyTemplate = EnemyTemplate("robot");
    // The closest two points are 20 apart, (-25, 20) and (-25, 40), so the 1.5 radius in
    // PointsTaken can match an enemy to one point at most.
    for (Vector3 at : {Vector3{-25.f, 0.f, 20.f}, Vector3{0.f, 0.f, 30.f}, Vector3{25.f, 0.f, 20.f},
                       Vector3{-25.f, 0.f, 40.f}, Vector3{25.f, 0.f, 40.f}}) {
      auto* point = GameObject::Create("Point", &object->transform());
      point->transform().SetPosition(at);
      battle->spawnPositions.emplace_back(point);
    }
    battle->cutScene = GameObject::Create("CutScene", &object->transform());
    second = GameObject::Create("Second", &battle->cutScene->transform());
    second->SetActive(false);
    battle->group2Objects = {second};
    battle->liveEnvironment = GameObject::Create("Pedestrians");
    battle->traffic = GameObject::Create("Traffic");
    // The two times add up: the second part shows 1 s after activation and the first wave comes 2
    // s after that, at about 3 s.
    battle->group2ActiveTime = 1.f;
    battle->cutSceneLength = 2.f;
    battle->minimumEnemiesToSpawn = 2;
    battle->maximumEnemiesToSpawn = 4;
    battle->newPositions.assign(3, 0);
    // -1 is no index into spawnPositions, so no point counts as taken before the first selection.
    battle->lastSpawnPosition.assign(3, -1);
  }
  // Destroys the standing enemies except the first `spare` in the spawner's list: with three
  // standing, KillAll(1) hits entries 1 and 2. It works on a copy of the list, since the spawner
  // drops an enemy from its own as it dies and the indices would shift under the loop.
  void KillAll(int spare = 0) {
    std::vector<AI*> standing = spawner->SpawnedNpcs();
    for (std::size_t i = spare; i < standing.size(); ++i)
      standing[i]->damageComponent->ApplyDamage(5000.f, {}, {}, robot, true, false);
  }
  // The spawn point each standing enemy of the battle is still on (just after it came).
  std::vector<int> PointsTaken() const {
    std::vector<int> out;
    for (AI* ai : spawner->SpawnedNpcs()) {
      for (std::size_t p = 0; p < battle->spawnPositions.size(); ++p)
        if (Flat(ai->transform().position(), battle->spawnPositions[p]->transform().position()) <
            1.5f)
          out.push_back(static_cast<int>(p));
    }
    return out;
  }

  GameObject* object = nullptr;
  GameObject* second = nullptr;
  NPCSpawner* spawner = nullptr;
  RobotBattleHandler* battle = nullptr;
  // The kill targets in the order they were announced, one entry per selection, so back() belongs
  // to the latest wave.
  std::vector<int> targets;
  int objectives = 0;
  // Wave number, counted from 1, and the total number of waves, for each wave that started.
  std::vector<std::pair<int, int>> started;
  int wins = 0;
  std::vector<bool> cutScene;

 private:
  // Kept as members because the destructor has to unsubscribe the same delegates the constructor
  // subscribed.
  RobotBattleHandler::EnemiesCount onCount_;
  RobotBattleHandler::ShowObjective onObjective_;
  RobotBattleHandler::WaveStart onWave_;
  RobotBattleHandler::BattleOver onWon_;
  RobotBattleHandler::CutSceneState onCut_;
};

TEST_F(Battle, AWaveIsDrawnBetweenItsBoundsAndItsSizeIsTheKillTarget) {
  struct Case {
    int least, bound;  // the upper bound is excluded
    std::set<int> sizes;
  };
  // Bounds 2 and 5 give 2, 3 or 4. Equal bounds are the edge case: 3 and 3 leave no number below
  // the upper bound, and the size is then the lower bound itself.
  for (const Case& c : {Case{2, 5, {2, 3, 4}}, Case{3, 4, {3}}, Case{3, 3, {3}}}) {
    SCOPED_TRACE(std::to_string(c.least) + " to " + std::to_string(c.bound));
    battle->minimumEnemiesToSpawn = c.least;
    battle->maximumEnemiesToSpawn = c.bound;
    targets.clear();
    std::set<int> seen;
    // Enough draws that missing one of three sizes by chance is out of the question if they come
    // up about equally often.
    for (int i = 0; i < 200; ++i) {
      battle->SelectSpawnPositions();
      seen.insert(battle->numberOfEnemiesToSpawn);
      ASSERT_EQ(targets.back(), battle->numberOfEnemiesToSpawn);
    }
    EXPECT_EQ(seen, c.sizes);
    EXPECT_EQ(targets.size(), 200u);
  }
}

TEST_F(Battle, TheSpawnPointsKeepClearOfTheLastSelection) {
  // Equal bounds fix the size at 4, so the selections below differ only in the points they pick.
  battle->minimumEnemiesToSpawn = battle->maximumEnemiesToSpawn = 4;
  battle->newPositions.assign(4, 0);
  struct Case {
    const char* what;
    int last;  // the one point of the last selection
    bool pointTwoUsed;
  };
  // Of the five points, excluding point 2 leaves 0, 1, 3 and 4, just enough for a wave of four.
  // Index 99 matches no point and so excludes none, and all five turn up over the runs.
  for (const Case& c :
       {Case{"point 2 was taken", 2, false}, Case{"a point out of range", 99, true}}) {
    SCOPED_TRACE(c.what);
    std::set<int> used;
    for (int i = 0; i < 100; ++i) {
      // Set again for each run, because every selection overwrites the last one. A count of 1
      // makes slot 0 the only entry that matters.
      battle->lastSpawnPosition.assign(4, -1);
      battle->lastSpawnPosition[0] = c.last;
      battle->lastEnemiesCount = 1;
      battle->SelectSpawnPositions();
      for (int k = 0; k < battle->numberOfEnemiesToSpawn; ++k) used.insert(battle->newPositions[k]);
      // The selection becomes the one the next keeps clear of.
      EXPECT_EQ(battle->lastEnemiesCount, 4);
      EXPECT_TRUE(std::equal(battle->newPositions.begin(), battle->newPositions.begin() + 4,
                             battle->lastSpawnPosition.begin()));
    }
    EXPECT_EQ(used.count(2) == 1, c.pointTwoUsed);
    EXPECT_EQ(used.size(), c.pointTwoUsed ? 5u : 4u);
  }
  // Every point taken last time: any point will do, rather than drawing for ever.
  battle->lastSpawnPosition = {0, 1, 2, 3, 4};
  battle->lastEnemiesCount = 5;
  // The main check is that this call returns at all: a draw that insisted on a free point would
  // hang the test here instead of failing it.
  battle->SelectSpawnPositions();
  EXPECT_EQ(battle->numberOfEnemiesToSpawn, 4);
}

TEST_F(Battle, TheCutSceneShowsItsSecondPartThenPlacesTheFirstWaveAndAsksForTheObjective) {
  object->SetActive(true);
  Frames(1);
  EXPECT_EQ(cutScene, std::vector<bool>{true});
  EXPECT_FALSE(battle->liveEnvironment->activeSelf());
  EXPECT_FALSE(battle->traffic->activeSelf());
  // The waits bracket each change: the second part is still hidden at about 0.9 s and shown at 1.1
  // s; the wave is absent at 2.9 s and there at 3.1 s.
  Seconds(0.9f);
  EXPECT_FALSE(second->activeSelf());
  Seconds(0.2f);
  EXPECT_TRUE(second->activeSelf());
  Seconds(1.8f);
  EXPECT_TRUE(spawner->SpawnedNpcs().empty());
  EXPECT_EQ(objectives, 0);
  Seconds(0.2f);
  const std::vector<AI*> wave = spawner->SpawnedNpcs();
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_GE(targets[0], 2);
  EXPECT_LE(targets[0], 3);
  EXPECT_EQ(static_cast<int>(wave.size()), targets[0]);
  for (AI* ai : wave) {
    EXPECT_TRUE(ai->huntPlayer);
    EXPECT_TRUE(ai->CompareTag("Enemy"));
  }
  // An enemy near no point adds no entry, so equal sizes mean that each one stands on a spawn
  // point. Two on the same point would still pass.
  EXPECT_EQ(PointsTaken().size(), wave.size());
  EXPECT_FALSE(battle->cutScene->activeSelf());
  EXPECT_EQ(objectives, 1);
  EXPECT_TRUE(battle->liveEnvironment->activeSelf());
  EXPECT_TRUE(battle->traffic->activeSelf());
  EXPECT_EQ(cutScene, (std::vector<bool>{true, false}));
  // SetUp never sets `waves`, so this also relies on the handler's default of a single wave.
  EXPECT_EQ(started, (std::vector<std::pair<int, int>>{{1, 1}}));
}

TEST_F(Battle, EachWaveComesOnceTheLastIsDestroyedAndTheLastWinsTheBattle) {
  battle->waves = 2;
  battle->waveBreak = 1.f;
  battle->group2ActiveTime = 0.f;
  battle->cutSceneLength = 0.1f;
  object->SetActive(true);
  Seconds(0.3f);
  ASSERT_EQ(battle->wave(), 1);
  // One left standing: no next wave, however long.
  KillAll(1);
  // Three times the wave break, so a timer that ignored the survivor would have brought wave 2 by
  // now.
  Seconds(3.f);
  EXPECT_EQ(battle->wave(), 1);
  EXPECT_EQ(battle->standing(), 1);
  KillAll();
  // The break runs from the last kill: 0.9 s is just short of it, and the next 0.2 s carries past
  // 1 s.
  Seconds(0.9f);
  EXPECT_EQ(battle->wave(), 1);
  Seconds(0.2f);
  ASSERT_EQ(battle->wave(), 2);
  EXPECT_EQ(started.back(), std::make_pair(2, 2));
  EXPECT_EQ(targets.size(), 2u);
  EXPECT_EQ(battle->standing(), targets.back());
  EXPECT_EQ(wins, 0);
  KillAll(1);
  Seconds(2.f);
  EXPECT_EQ(wins, 0);
  KillAll();
  // Two frames are far less than the 1 s break, so the win must not wait for it.
  Frames(2);
  EXPECT_EQ(wins, 1);
  EXPECT_TRUE(battle->won());
  // Longer than the break again, to show that neither a third wave nor a second win follows.
  Seconds(3.f);
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(battle->wave(), 2);
}

}  // namespace
}  // namespace mc::test
