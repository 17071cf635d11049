#pragma once
// The screen-flow controller of "GamePlay": at each start of the scene it opens exactly one of
// the level selection, the main menu or the gameplay, from the run state's open-requests.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class GameManager : public Behaviour {
 public:
  Ref<GameObject> Exit;
  Ref<GameObject> mainMenu;
  std::vector<Ref<GameObject>> ssDetails;
  Ref<GameObject> levelHandler;
  Ref<GameObject> gpManager;
  Ref<GameObject> gpUiManager;
  Ref<GameObject> Environment;
  Ref<GameObject> character;
  std::vector<Ref<GameObject>> Players;
  Ref<GameObject> npcManager;
  Ref<GameObject> mainCam;

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  // Confirm button of the exit dialog.
  void yes();

 private:
  void ClaimReward() {}
  void OpenLevelSelection();
  void OpenMainMenu();
  void OpenGameplay();

  int Value = 0;
};

}  // namespace mc
