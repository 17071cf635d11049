#include "game/scenes/GamePlayScene.h"

#include <string>

#include "game/flow/GameManager.h"
#include "game/frontend/SoundManager.h"
#include "game/scenes/FrontEndScreens.h"
#include "game/scenes/UiKit.h"

namespace mc {

namespace {
GameObject* Group(const std::string& name, Transform* parent = nullptr) {
  auto* go = GameObject::Create(name, parent);
  go->SetActive(false);
  return go;
}
}  // namespace

void BuildGamePlayScene() {
  GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
  auto* canvas = ui::Canvas();

  BuildFrontEndScreens(manager, canvas);

  // The exit confirmation, over every screen.
  auto* exitDialog = ui::Panel(canvas, "Exit");
  ui::Label(exitDialog, "Question", "Leave Mech City?", 36.f);
  ui::MakeButton(exitDialog, "Yes", "Yes", "yes", [manager] { manager->yes(); });
  ui::MakeButton(exitDialog, "No", "No", "no", [d = Ref<GameObject>(exitDialog)] {
    if (d) d->SetActive(false);
  });
  exitDialog->SetActive(false);

  // Gameplay, in the order the flow controller enables it.
  manager->Environment = Group("Environment");
  manager->levelHandler = Group("LevelHandler");
  auto* cam = Group("MainCamera");
  cam->tag = "MainCamera";
  manager->mainCam = cam;
  manager->npcManager = Group("NPCManager");
  manager->gpUiManager = Group("GpUiManager", &canvas->transform());
  manager->gpManager = Group("GamePlayManager");
  manager->character = Group("Character");
  for (int i = 0; i < 4; ++i) {
    auto* robot = Group("Robot" + std::to_string(i));
    robot->tag = "Player";
    manager->Players.push_back(robot);
  }

  manager->Exit = exitDialog;
}

}  // namespace mc
