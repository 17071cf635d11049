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
  void OnEnable() override;
  void OnDisable() override;
  // Confirm button of the exit dialog.
  void yes();
  // The back key where nothing on screen goes back: on the main menu, with no dialog over it,
  // it asks to quit. The screens and dialogs go back by themselves (MenuKeyboard); in a level
  // the key pauses and resumes, through the HUD's binding.
  void BackPressed();

 private:
  void ClaimReward() {}
  void OpenLevelSelection();
  void OpenMainMenu();
  void OpenGameplay();
  // A tap could reach one of the main menu's buttons: it shows, and nothing covers it.
  bool MainMenuUncovered() const;

  int Value = 0;
};

}  // namespace mc
