/*
 * Runs a battle as two routines, one starting the other. The cut scene routine switches the
 * scenery, spawns the first wave and hands over to the wave routine, which waits for the field to
 * clear, pauses and spawns again until the wave count is reached. Both spawn through
 * ManageEnemies, which draws the spawn points into newPositions before SpawnEnemy reads them.
 * Listeners follow the battle through the static events.
 */
#include "game/battles/RobotBattleHandler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/combat/AI.h"
#include "game/combat/NPCSpawner.h"
#include "game/services/SoundManager.h"

namespace mc {

namespace {
constexpr RoutineId kCutScene{"CutScene"};
constexpr RoutineId kNextWaves{"NextWaves"};

constexpr float kSpawnEffectLife = 3.f;
}  // namespace

void RobotBattleHandler::Start() {
  StartRoutine(kCutScene, CutScene());
}

Routine RobotBattleHandler::CutScene() {
  if (SoundManager::instance) SoundManager::instance->SetCutScene3(true);
  CutSceneRunning(true);
  SetActive(liveEnvironment, false);
  SetActive(traffic, false);
  co_await WaitForSeconds(group2ActiveTime);
  for (const Ref<GameObject>& o : group2Objects) SetActive(o, true);
  co_await WaitForSeconds(cutSceneLength);
  // Spawned before the objective event goes out, so its listeners have already been told the
  // number of enemies.
  ManageEnemies();
  SetActive(cutScene, false);
  CutSceneRunning(false);
  ShowLevelObjective();
  SetActive(liveEnvironment, true);
  SetActive(traffic, true);
  if (SoundManager::instance && SoundManager::instance->cutScene3)
    SoundManager::instance->cutScene3->Pause();
  StartRoutine(kNextWaves, NextWaves());
}

bool RobotBattleHandler::Excluded(int index) const {
  // The list only grows during selection and may hold older points past lastEnemiesCount, so just
  // that many entries count. The size caps a count larger than the list.
  const int n = std::min(lastEnemiesCount, static_cast<int>(lastSpawnPosition.size()));
  for (int j = 0; j < n; ++j)
    if (lastSpawnPosition[static_cast<std::size_t>(j)] == index) return true;
  return false;
}

void RobotBattleHandler::SelectSpawnPositions() {
  const int points = static_cast<int>(spawnPositions.size());
  // The upper bound is excluded: the defaults 1 and 2 give one robot.
  numberOfEnemiesToSpawn = Random::Range(minimumEnemiesToSpawn, maximumEnemiesToSpawn);
  if (points == 0 && numberOfEnemiesToSpawn > 0) {
    Log::Error("robot battle '" + gameObject()->name + "' has no spawn points");
    numberOfEnemiesToSpawn = 0;
  }
  const int count = std::max(0, numberOfEnemiesToSpawn);
  if (static_cast<int>(newPositions.size()) < count) newPositions.resize(count, 0);
  // The filler -1 matches no point.
  if (static_cast<int>(lastSpawnPosition.size()) < count) lastSpawnPosition.resize(count, -1);
  // Drawing again while every point is one of the last selection's would never end: then any
  // point will do.
  bool anyFree = false;
  for (int p = 0; p < points && !anyFree; ++p) anyFree = !Excluded(p);
  for (int i = 0; i < count; ++i) {
    int& drawn = newPositions[static_cast<std::size_t>(i)];
    // With three points and a last selection of 0 and 2, only point 1 passes. Robots of one wave
    // are not compared with each other, so they may share it.
    do {
      drawn = Random::Range(0, points);
      positionMatched = anyFree && Excluded(drawn);
    } while (positionMatched);
  }
  // Saved only after the last draw, because Excluded reads this list during the drawing.
  std::copy_n(newPositions.begin(), count, lastSpawnPosition.begin());
  lastEnemiesCount = count;
  SetEnemiesToKill(count);
}

void RobotBattleHandler::SpawnEnemy() {
  if (!spawner) spawner = GetComponent<NPCSpawner>();
  if (!spawner) return;
  // Battle robots run for the robot wherever it is.
  spawner->npcTemplate = enemyTemplate;
  spawner->huntPlayer = true;
  for (int i = 0; i < numberOfEnemiesToSpawn; ++i) {
    const int index = newPositions[static_cast<std::size_t>(i)];
    GameObject* point = spawnPositions[static_cast<std::size_t>(index)].get();
    if (!point) continue;
    const Transform& t = point->transform();
    spawner->Spawn(t.position(), t.rotation());
    if (spawnEffect)
      if (GameObject* flash = Instantiate(spawnEffect, t.position(), t.rotation()))
        Destroy(flash, kSpawnEffectLife);
  }
}

void RobotBattleHandler::ManageEnemies() {
  SelectSpawnPositions();
  SpawnEnemy();
  ++wave_;
  WaveStarted(wave_, waves);
}

int RobotBattleHandler::standing() const {
  return spawner ? static_cast<int>(spawner->SpawnedNpcs().size()) : 0;
}

Routine RobotBattleHandler::NextWaves() {
  for (;;) {
    // The field must be clear before the wave count is tested, so the last wave has to fall too.
    // With one wave the loop ends here without the break.
    co_await WaitUntil([this] { return standing() == 0; });
    if (wave_ >= waves) break;
    co_await WaitForSeconds(waveBreak);
    ManageEnemies();
  }
  // Set before the event, so that a listener asking won() gets true.
  won_ = true;
  BattleWon();
}

}  // namespace mc
