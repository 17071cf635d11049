#include "game/scenes/GamePlayScene.h"

#include <string>

#include "engine/anim/AnimContent.h"
#include "engine/audio/AudioListener.h"
#include "engine/ui/Minimap.h"
#include "game/flow/DevShortcuts.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GpUiManager.h"
#include "game/flow/LevelHandler.h"
#include "game/frontend/SoundManagerBuilder.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/hero/HeroCtrl.h"
#include "game/hero/PersonSwitchingHandler.h"
#include "game/scenes/CityBuilder.h"
#include "game/scenes/FrontEndScreens.h"
#include "game/scenes/HudScreen.h"
#include "game/scenes/LevelsContent.h"
#include "game/scenes/RobotBuilder.h"
#include "game/scenes/UiKit.h"
#include "game/vehicles/HeroCamera.h"
#include "game/vehicles/ShakeCamera.h"

namespace mc {

namespace {
GameObject* Group(const std::string& name, Transform* parent = nullptr) {
  auto* go = GameObject::Create(name, parent);
  go->SetActive(false);
  return go;
}

// A playable robot with its per-robot effects, all disabled until the flow controller picks it.
void BuildRobot(int index, GameManager* flow, GamePlayManager* gameplay) {
  GameObject* camera = gameplay->playerCam.get();
  if (index == 0 && camera) SetUpGameplayCamera(camera);
  const RobotDesign& design = RobotDesigns().at(index);
  GameObject* robot = BuildRobotObject(index, design, camera);
  flow->Players.push_back(robot);
  gameplay->myPlayer.push_back(robot);
  gameplay->dustParticles.push_back(robot->transform().Find("Dust")->gameObject());
  gameplay->hitParticles.push_back(robot->transform().Find("Hit")->gameObject());

  GameObject* flare = nullptr;
  GameObject* death = BuildRobotWreck(design, "RobotDeathScene" + std::to_string(index), &flare);
  gameplay->robotDeathScene.push_back(death);
  gameplay->flareParticles.push_back(flare);
}
}  // namespace

void BuildGamePlayScene() {
  BuildSoundManager();
  auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
  auto* canvas = ui::Canvas();

  BuildFrontEndScreens(manager, canvas);

  // Gameplay, in the order the flow controller enables it.
  manager->Environment = BuildCity(Group("Environment"));
  auto* levels = Group("LevelHandler");
  auto* levelHandler = levels->AddComponent<LevelHandler>();
  BuildLevelModels(levels);
  manager->levelHandler = levels;

  auto* cam = Group("MainCamera");
  cam->tag = "MainCamera";
  cam->AddComponent<ShakeCamera>();
  cam->AddComponent<AudioListener>();
  manager->mainCam = cam;
  manager->npcManager = Group("NPCManager");

  auto* hud = Group("GpUiManager", &canvas->transform());
  GpUiManager* gpUi = BuildHud(hud);
  ConnectFrontEndToHud(manager, gpUi->objectiveDialogue.get());
  manager->gpUiManager = hud;

  auto* coordinator = Group("GamePlayManager");
  auto* gameplay = coordinator->AddComponent<GamePlayManager>();
  gameplay->gpUiManager = gpUi;
  gameplay->levelHandler = levelHandler;
  gameplay->minimap = gpUi->map->GetComponent<Minimap>();
  gameplay->playerCam = cam;
  gameplay->personSwitchingHandler = coordinator->AddComponent<PersonSwitchingHandler>();
  coordinator->AddComponent<DevShortcuts>()->gameplay = gameplay;
  manager->gpManager = coordinator;
  manager->character = Group("Character");
  // Every animation file is checked now, also those only later pieces of the game play.
  AnimContent::LoadAll();
  for (int i = 0; i < 4; ++i) BuildRobot(i, manager, gameplay);

  // The exit confirmation, over every screen.
  auto* exitDialog = ui::Panel(canvas, "Exit", ui::kDim);
  auto* box = ui::Panel(exitDialog, "Box", ui::kPanel, ui::At(0.5f, 0.5f, 0, 0, 560, 300));
  ui::Label(box, "Question", "Leave Mech City?", 36.f, ui::At(0.5f, 1.f, 0, -80, 500, 80));
  ui::MakeButton(
      box, "Yes", "Yes", "yes", [manager] { manager->yes(); },
      ui::At(0.5f, 0.f, -120, 70, 180, 70));
  ui::MakeButton(
      box, "No", "No", "no",
      [d = Ref<GameObject>(exitDialog)] {
        if (d) d->SetActive(false);
      },
      ui::At(0.5f, 0.f, 120, 70, 180, 70));
  exitDialog->SetActive(false);
  manager->Exit = exitDialog;
}

}  // namespace mc
