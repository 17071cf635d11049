#include "game/scenes/FrontEndScreens.h"

#include "game/flow/GameManager.h"
#include "game/flow/UserConsentManager.h"
#include "game/frontend/LevelSelectionScript.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/MenuKeyboard.h"
#include "game/frontend/RobotSelectionHandler.h"
#include "game/scenes/FrontEndParts.h"
#include "game/scenes/StartupScenes.h"
#include "game/scenes/UiKit.h"

namespace mc {

MenuKeyboard* BuildFrontEndScreens(GameManager* manager, GameObject* canvas) {
  MainMenuHandler* menu = BuildMainMenu(canvas);
  LevelSelectionScript* levels = BuildLevelSelection(canvas);
  RobotSelectionHandler* robots = BuildRobotSelection(canvas);
  BuildMainMenuDialogs(canvas, menu);

  // How the screens lead to each other.
  GameObject* menuObject = menu->gameObject();
  GameObject* levelsObject = levels->gameObject();
  menu->levelSelection = levelsObject;
  menu->levelSelectionCam = levels->levelSelectionCam;
  menu->robotSelection = robots->gameObject();
  levels->menu = menuObject;
  levels->level = levelsObject;
  if (Transform* showcase = menuObject->transform().Find("Showcase"))
    levels->robotSelection = showcase->gameObject();
  robots->levelSelection = levelsObject;
  robots->levelSelectionCam = levels->levelSelectionCam;

  // Outside the first scene the consent component only offers the privacy button.
  auto* consent = GameObject::Create("UserConsentManager")->AddComponent<UserConsentManager>();
  BuildConsentUi(menuObject, consent);
  // Its privacy button sits in the menu's bottom-left corner.
  if (Transform* privacy = menuObject->transform().Find("PrivacyButton"))
    ui::Layout(privacy->gameObject(), ui::At(0.f, 0.f, 40, 40, 200, 60));

  GameObject* award = BuildDailyReward({menuObject, levelsObject, robots->gameObject()});
  auto* keys = ui::MenuKeys({menuObject, levelsObject, robots->gameObject(), award});
  // The guided first purchase walks through its own steps: the back key leaves it alone.
  keys->backHeld.push_back([r = Ref<RobotSelectionHandler>(robots)] {
    return r && r->isActiveAndEnabled() && r->showingTutorial();
  });
  // On the main menu, with nothing open over it, the back key asks to quit.
  keys->onBackAtTop = [m = Ref<GameManager>(manager)] {
    if (m) m->BackPressed();
  };

  manager->mainMenu = menuObject;
  manager->ssDetails = {levelsObject, levels->levelSelectionCam.get()};
  return keys;
}

void ConnectFrontEndToHud(GameManager* manager, GameObject* objectiveDialog) {
  for (auto& o : manager->ssDetails)
    if (auto* levels = o ? o->GetComponent<LevelSelectionScript>() : nullptr)
      levels->objective = objectiveDialog;
}

}  // namespace mc
