#include "game/scenes/GamePlayScene.h"

#include <string>

#include "engine/anim/AnimContent.h"
#include "engine/audio/AudioListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Minimap.h"
#include "engine/ui/Text.h"
#include "game/combat/ChangeCrossHair.h"
#include "game/combat/LauncherMechanics_Handler.h"
#include "game/combat/MiniGun_FireScript_Handler.h"
#include "game/combat/NPCRegistry.h"
#include "game/combat/NPCSpawner.h"
#include "game/flow/CrossHair.h"
#include "game/flow/DevShortcuts.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GpUiManager.h"
#include "game/flow/LevelHandler.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/MenuKeyboard.h"
#include "game/hero/HeroCamera.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/hero/HeroCtrl.h"
#include "game/hero/PersonSwitchingHandler.h"
#include "game/hero/ShakeCamera.h"
#include "game/missions/GoalPointer.h"
#include "game/scenes/CityBuilder.h"
#include "game/scenes/CityLifeBuilder.h"
#include "game/scenes/CityNavMesh.h"
#include "game/scenes/EnemyBuilder.h"
#include "game/scenes/FlyingCarBuilder.h"
#include "game/scenes/FrontEndScreens.h"
#include "game/scenes/HudScreen.h"
#include "game/scenes/LevelModels.h"
#include "game/scenes/MissionHud.h"
#include "game/scenes/RobotBuilder.h"
#include "game/scenes/TransformationBuilder.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/WeaponBuilder.h"
#include "game/scenes/levelcontent/LevelContentLoader.h"
#include "game/services/SoftBoundary.h"
#include "game/services/SoundManagerBuilder.h"
#include "game/state/AccessibilityOptions.h"
#include "game/state/ControlSettings.h"
#include "game/state/Tags.h"
#include "game/vehicles/CarGauge.h"

namespace mc {

namespace {
// The group is switched off before the caller adds any component, so it is inactive the whole time
// it is being filled.
GameObject* Group(const std::string& name, Transform* parent = nullptr) {
  auto* go = GameObject::Create(name, parent);
  go->SetActive(false);
  return go;
}

// The component T on the object at `path` under `root`, or null.
template <class T>
T* Under(GameObject* root, const char* path) {
  Transform* t = root->transform().Find(path);
  return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

// A playable robot with its per-robot effects, all disabled until the flow controller picks it.
void BuildRobot(int index, GameManager* flow, GamePlayManager* gameplay) {
  GameObject* camera = gameplay->playerCam.get();
  // One camera serves all the robots, so it is set up only with the first.
  if (index == 0 && camera) SetUpGameplayCamera(camera);
  const RobotDesign& design = RobotDesigns().at(index);
  GameObject* robot = BuildRobotObject(index, design, camera);
  // From here on each list gets exactly one entry per call, so that entry i belongs to robot i in
  // all of them. A missing weapon is pushed as null and not skipped: leaving it out at robot 1
  // would put robot 2's gun at index 1.
  flow->Players.push_back(robot);
  gameplay->myPlayer.push_back(robot);
  // Every robot object must bring children named "Dust" and "Hit"; only the weapons and the aim
  // point may be missing.
  gameplay->dustParticles.push_back(robot->transform().Find("Dust")->gameObject());
  gameplay->hitParticles.push_back(robot->transform().Find("Hit")->gameObject());

  GameObject* flare = nullptr;
  // The wreck is a separate object with its own name, RobotDeathScene0 for the first robot; the
  // builder hands back its flare through the last argument.
  GameObject* death = BuildRobotWreck(design, "RobotDeathScene" + std::to_string(index), &flare);
  gameplay->robotDeathScene.push_back(death);
  gameplay->flareParticles.push_back(flare);

  // Its weapons answer to the coordinator and colour the HUD's cross-hair.
  auto* gun = Under<MiniGun_FireScript_Handler>(robot, "MiniGun");
  auto* gun2 = Under<MiniGun_FireScript_Handler>(robot, "MiniGun2");
  // Read from the HUD, which has to be connected by now; without a cross-hair the guns still work
  // from the camera but get no sights to switch.
  CrossHair* sight = gameplay->gpUiManager ? gameplay->gpUiManager->crossHair.get() : nullptr;
  for (MiniGun_FireScript_Handler* g : {gun, gun2}) {
    if (!g) continue;
    if (camera) g->cam = camera->GetComponent<ShakeCamera>();
    if (sight) {
      g->greenCrossHair = sight->green;
      g->redCrossHair = sight->red;
    }
  }
  gameplay->miniGunFireHandler.push_back(gun);
  gameplay->miniGunFireHandler2.push_back(gun2);
  gameplay->rocketLauncherHandler.push_back(
      Under<LauncherMechanics_Handler>(robot, "RocketLauncher"));
  Transform* aim = robot->transform().Find("GunSight/AimPoint");
  gameplay->aimPoints.push_back(aim ? aim->gameObject() : nullptr);
}

// The flying car every level has: the robot turns into it once it flies.
void ConnectFlyingCar(GameObject* parent, GamePlayManager* gameplay, GpUiManager* hud) {
  constexpr float kTransformSeconds = 1.2f;
  FlyingCarRig rig = BuildFlyingCar(parent, hud->flyLiftSlider.get(), kTransformSeconds);
  gameplay->robotToPlane = rig.robotToPlane;
  StartFromRobotsInPlay(rig.robotToPlane, gameplay->myPlayer);
  gameplay->planeToRobot = rig.planeToRobot;
  gameplay->posOfAirPlane = rig.posOfAirPlane;
  gameplay->posOfRobot = rig.posOfRobot;
  gameplay->timeToTransformToAirPlane = kTransformSeconds;
  gameplay->timeToTransformToRobot = kTransformSeconds;
  gameplay->planeObject = rig.car;
  gameplay->flyingCar = rig.car;
  gameplay->planeCamera = rig.camera;
  BuildTouchFlightControls(hud->gameObject(), rig.car);
  if (Transform* text = hud->flyingControls->transform().Find("Gauge/GaugeText")) {
    auto* gauge = hud->flyingControls->AddComponent<CarGauge>();
    gauge->text = text->gameObject()->GetComponent<Text>();
    gauge->body = rig.car->GetComponent<Rigidbody>();
    gauge->groundBelow = FlyingCarShape::kGroundBelow;
  }
}
}  // namespace

void BuildGamePlayScene() {
  BuildSoundManager();
  auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
  auto* canvas = ui::Canvas();

  // The player's controls as stored now (a changed setting counts from the next start).
  ControlSettings::ApplyStored();
  AccessibilityOptions::Apply();
  MenuKeyboard* keys = BuildFrontEndScreens(manager, canvas);

  // Gameplay, in the order the flow controller enables it.
  RegisterEnemyTemplates();
  RegisterWeaponTemplates();
  GameObject* environment = BuildCity(Group("Environment"));
  BuildCityNavMesh(environment);
  BuildCityLife(environment);  // traffic and pedestrians
  manager->Environment = environment;
  auto* levels = Group("LevelHandler");
  // The loader comes first: the played level's content exists before the set-up reads it.
  auto* content = levels->AddComponent<LevelContentLoader>();
  content->environment = manager->Environment;
  auto* levelHandler = levels->AddComponent<LevelHandler>();
  BuildLevelModels(levels);
  manager->levelHandler = levels;

  auto* cam = Group("MainCamera");
  cam->tag = Tags::MainCamera;
  cam->AddComponent<ShakeCamera>();
  cam->AddComponent<AudioListener>();
  auto* detector = cam->AddComponent<ChangeCrossHair>();
  manager->mainCam = cam;
  // The enemies' registry, and a spawner for enemies made in play (battles take it over).
  auto* npcs = Group(NPCRegistry::kObjectName);
  npcs->AddComponent<NPCRegistry>();
  npcs->AddComponent<NPCSpawner>()->npcTemplate = EnemyTemplate("criminal");
  manager->npcManager = npcs;

  auto* hud = Group("GpUiManager", &canvas->transform());
  GpUiManager* gpUi = BuildHud(hud);
  if (gpUi->crossHair) gpUi->crossHair->detector = detector;
  MissionHud missionHud = BuildMissionHud(gpUi);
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
  ConnectFlyingCar(manager->character.get(), gameplay, gpUi);
  // The world's soft edge turns back every robot and the car, with its line on the HUD.
  if (auto* edge = environment->GetComponentInChildren<SoftBoundary>(true)) {
    edge->bodies = gameplay->myPlayer;
    edge->bodies.push_back(gameplay->planeObject);
    if (Transform* line = hud->transform().Find("EdgeLine")) {
      edge->line = line->gameObject();
      if (auto* text = line->gameObject()->GetComponentInChildren<Text>(true))
        text->text = edge->message;
    }
  }

  // What the level's missions plug into, and the way to their goals.
  content->scene = {gameplay->personSwitchingHandler, gameplay->myPlayer, gpUi,
                    missionHud.blackFade, missionHud.letterbox};
  missionHud.pointer->players = gameplay->myPlayer;
  missionHud.pointer->map = gpUi->map;

  // The exit confirmation, over every screen.
  auto* box = ui::DialogBox(canvas, "Exit", 560, 300);
  auto* exitDialog = box->parent();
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
  if (MainMenuHandler* menu =
          manager->mainMenu ? manager->mainMenu->GetComponent<MainMenuHandler>() : nullptr)
    menu->exit = exitDialog;

  // Keys and the pad also answer the level's dialogs.
  for (const Ref<GameObject>& d :
       {gpUi->objectiveDialogue, gpUi->pauseDialogue, gpUi->levelCompleteDialogue,
        gpUi->tutorialEndDialogue, gpUi->levelFailDialogue})
    keys->screens.push_back(d);
  keys->screens.push_back(exitDialog);
}

}  // namespace mc
