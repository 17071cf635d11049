#pragma once
// A robot battle: a short cut scene, then waves of enemy robots at random spawn points. Each
// wave is a random number of robots (its kill target for the coordinator), made by the battle's
// spawner as hunters; the next wave comes once the last one is destroyed, and the battle is won
// when the last wave is. The objective shows once the cut scene is over.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class NPCSpawner;

class RobotBattleHandler : public Behaviour {
 public:
  using EnemiesCount = Delegate<void(int count)>;
  using ShowObjective = Delegate<void()>;
  using WaveStart = Delegate<void(int wave, int waves)>;
  using BattleOver = Delegate<void()>;
  using CutSceneState = Delegate<void(bool running)>;
  // The enemies of a wave are placed: how many.
  static inline WorldEvent<EnemiesCount> SetEnemiesToKill;
  // The cut scene is over and the first wave is placed.
  static inline WorldEvent<ShowObjective> ShowLevelObjective;
  // A wave (counted from 1) of `waves` comes in.
  static inline WorldEvent<WaveStart> WaveStarted;
  // The last wave is destroyed.
  static inline WorldEvent<BattleOver> BattleWon;
  // The cut scene starts (true) and ends (false): the HUD steps aside meanwhile.
  static inline WorldEvent<CutSceneState> CutSceneRunning;

  // Scene.
  Template enemyTemplate;
  std::vector<Ref<GameObject>> spawnPositions;
  // Bounds of a wave's size; the upper one is excluded.
  int minimumEnemiesToSpawn = 1;
  int maximumEnemiesToSpawn = 2;
  int numberOfEnemiesToSpawn = 0;
  std::vector<int> newPositions;
  // The spawn points of the last selection, which the next one keeps clear of (the first
  // entries come from the scene for the first selection).
  std::vector<int> lastSpawnPosition;
  int lastEnemiesCount = 1;
  bool positionMatched = false;
  Ref<GameObject> cutScene;
  float group2ActiveTime = 2.f;
  float cutSceneLength = 3.f;
  std::vector<Ref<GameObject>> group2Objects;
  Ref<GameObject> liveEnvironment;
  Ref<GameObject> traffic;
  int waves = 1;
  // Seconds between a wave destroyed and the next one.
  float waveBreak = 4.f;
  // Shown where each enemy appears (optional).
  Template spawnEffect;
  // Makes the enemies; the one on this object when not set.
  Ref<NPCSpawner> spawner;

  // Selects spawn points and spawns a new wave.
  void ManageEnemies();
  void SelectSpawnPositions();
  void SpawnEnemy();

  // Waves spawned so far, and enemies of the battle still standing.
  int wave() const { return wave_; }
  int standing() const;
  bool won() const { return won_; }

 protected:
  void Start() override;

 private:
  Routine CutScene();
  Routine NextWaves();
  bool Excluded(int index) const;

  int wave_ = 0;
  bool won_ = false;
};

}  // namespace mc
