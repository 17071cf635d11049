#include "game/scenes/FrontEndScreens.h"

#include "game/flow/GameManager.h"
#include "game/flow/UserConsentManager.h"
#include "game/scenes/StartupScenes.h"
#include "game/scenes/UiKit.h"

namespace mc {

void BuildFrontEndScreens(GameManager* manager, GameObject* canvas) {
  auto* mainMenu = GameObject::Create("MainMenu", &canvas->transform());
  mainMenu->SetActive(false);
  ui::Label(mainMenu, "Title", "MECH CITY", 64.f);
  auto* levelSelection = GameObject::Create("LevelSelection", &canvas->transform());
  levelSelection->SetActive(false);
  ui::Label(levelSelection, "Title", "Select a level", 48.f);

  // Outside the first scene the consent component only offers the privacy button.
  auto* consent = GameObject::Create("UserConsentManager")->AddComponent<UserConsentManager>();
  BuildConsentUi(mainMenu, consent);

  manager->mainMenu = mainMenu;
  manager->ssDetails = {levelSelection};
}

}  // namespace mc
