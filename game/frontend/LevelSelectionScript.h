#pragma once
// The level selection: one card per level with lock markers, card press, a rewarded video to
// play a locked level once, the contracts page and back.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class LevelSelectionScript : public Behaviour {
 public:
  Ref<GameObject> levelCards;  // child i is the card of level i
  Ref<GameObject> levelSelectionCam;
  Ref<GameObject> menu;
  Ref<GameObject> robotSelection;
  Ref<GameObject> level;
  Ref<GameObject> simpleLevels;
  Ref<GameObject> objective;

  void Update() override;
  void unlockLevels();
  void LevelCardClicked(int levelNumber);
  void watchVideoToPlay(int value);
  void startWatchVideoLevel();
  void LockClicked();
  void ContractsButtonUp();
  void ContractsButtonDown() {}
  void BackToSimpleLevelsPressed();
  void backButtonPressed();

  int lastLevelRequested() const { return levelNo; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int levelNo = 0;
};

}  // namespace mc
