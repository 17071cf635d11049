#pragma once
// Turns the current level number into a running level: reads its model and announces it to
// the gameplay coordinator over the first nine seconds.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"
#include "game/flow/LevelModel.h"

namespace mc {

class LevelHandler : public Behaviour {
 public:
  using LevelType = Delegate<void(int type)>;
  using PickingUpPosition = Delegate<void(GameObject* pickPoint)>;
  using EnemiesToKill = Delegate<void(int enemyToKill)>;
  using RobotWeapons = Delegate<void()>;
  using StartPosition = Delegate<void(GameObject* startPoint)>;
  using LevelObjectiveText = Delegate<void(const std::string& text)>;
  static inline WorldEvent<LevelType> SetLevelType;
  static inline WorldEvent<PickingUpPosition> SetPickUpPosition;
  static inline WorldEvent<EnemiesToKill> SetEnemiesToKill;
  static inline WorldEvent<RobotWeapons> ShowWeaponary;
  static inline WorldEvent<StartPosition> SetStartPosition;
  static inline WorldEvent<LevelObjectiveText> SetLevelObjectiveText;

  Ref<LevelModel> levelModel;

  void OnEnable() override;
  // Raises SetLevelObjectiveText with the level's objective.
  void SetObjectiveText();
  void SpawnAtStartPosition();

 private:
  LevelModel* ModelOfCurrentLevel() const;
  Routine AddDelay();
  Routine StartGamePlay();
  Routine SetGame();
  Routine spawn();
  void SetPickingPosition();

  int currentLevel = 0;
  bool isShootingLevel = false, isRescueLevel = false, isDualLevel = false;
  std::string objectiveText;
  Ref<GameObject> startPosition;
  Ref<GameObject> pickUpPosition;
  int criminalsToKill = 0;
};

}  // namespace mc
