/*
 * Joins the parts of a level: HUD buttons, the robot, enemies, missions and the car raise events,
 * and the handlers here pass them on to the HUD, the played robot or the scene loader. Awake picks
 * the robot by the stored index and finds its controllers, which the handlers then use. OnEnable
 * subscribes the handlers through Wire, and OnDisable takes the same ones off. Kills lead to the
 * level-complete dialogue, the robot's death leads to the fail dialogue, and both next and restart
 * load the scene again.
 */
#include "game/flow/GamePlayManager.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Minimap.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/combat/EnemyAttack.h"
#include "game/combat/EnemyDamage.h"
#include "game/flow/GpUiManager.h"
#include "game/flow/LevelEndHandler.h"
#include "game/flow/LevelHandler.h"
#include "game/flow/ObjectiveDialogueHandler.h"
#include "game/flow/PauseHandler.h"
#include "game/hero/HeroCamera.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/hero/HeroCtrl.h"
#include "game/hero/PersonSwitchingHandler.h"
#include "game/hero/RobotHealth.h"
#include "game/hero/ShakeCamera.h"
#include "game/missions/AccidentHandler.h"
#include "game/missions/AmbulanceHandler.h"
#include "game/missions/DropPerson.h"
#include "game/missions/FinalSpotHandler.h"
#include "game/missions/HiestHandler.h"
#include "game/missions/PersonHitHandler.h"
#include "game/missions/PickUpHandler.h"
#include "game/missions/RoofTopFireHandler.h"
#include "game/missions/TriosLevelHandler.h"
#include "game/missions/petrolPumpBlastHandler.h"
#include "game/services/SoundManager.h"
#include "game/state/CutScenes.h"
#include "game/state/GameConstants.h"
#include "game/state/LevelTypes.h"
#include "game/state/PhysicsLayers.h"
#include "game/state/PlayerControl.h"
#include "game/tutorials/FlyingCarTutorial.h"
#include "game/tutorials/TutorialHandler.h"
#include "game/vehicles/CheckPointCourse.h"
#include "game/vehicles/FlyingBusScript.h"

namespace mc {

namespace {
// A routine started under an id can be stopped by it, as CancelWarning does with kOffBeepSound.
constexpr RoutineId kUpdateEnemyBar{"UpdateEnemyBar"};
constexpr RoutineId kOffBeepSound{"OffBeepSound"};
constexpr RoutineId kManageDeathScene{"ManageDeathScene"};
constexpr RoutineId kEquipWeaponHandler{"equipWeaponHandler"};

// May be null, so each use in these handlers tests it before the call.
SoundManager* Sound() {
  return SoundManager::instance;
}
}  // namespace

// Picks the played robot's entry from a list that holds one object per robot, such as the death
// scenes or the dust. It gives null when the list is too short or the entry is empty, so callers
// must test the result.
GameObject* GamePlayManager::PerRobot(const std::vector<Ref<GameObject>>& list) const {
  return Value >= 0 && Value < static_cast<int>(list.size()) ? list[Value].get() : nullptr;
}

GameObject* GamePlayManager::robot() const {
  return PerRobot(myPlayer);
}

void GamePlayManager::Awake() {
  Value = PlayerPrefs::GetInt("Active", 0);
  // A bad index falls back to robot 0. With an empty list even that finds nothing: robot() stays
  // null and the controllers below are not looked up.
  if (Value < 0 || Value >= static_cast<int>(myPlayer.size())) Value = 0;
  carSwitch_.Reset();  // every level starts in robot mode
  if (GameObject* r = robot()) {
    playerController = r->GetComponentInChildren<HeroCtrl>(true);
    playerControllerExtension = r->GetComponentInChildren<HeroControllerExtension>(true);
    playerCamera = r->GetComponentInChildren<HeroCamera>(true);
  }
  if (playerCam) camObj = playerCam->GetComponentInChildren<ShakeCamera>(true);
  // The cross-hair sits over where the played robot's guns aim.
  if (gpUiManager) gpUiManager->SetAimPoint(PerRobot(aimPoints));
  if (minimap) {
    minimap->followedObjects = myPlayer;
    minimap->followIndex = Value;
  }
  isHandBreakPressed = false;
  if (flyingCar) {
    flyingCarRigidbody = flyingCar->GetComponent<Rigidbody>();
    flyingCarHandler = flyingCar->GetComponent<FlyingBusScript>();
  }
}

// Every handler, added while enabled and removed with the same delegate when disabled.
template <class Fn>
static void Wire(GamePlayManager* self, Fn&& apply) {
  using G = GamePlayManager;
  // `apply` either adds or removes the delegate, so this one list serves both OnEnable and
  // OnDisable and the two cannot drift apart. A new event belongs here, not in either of them.
  apply(LevelHandler::SetPickUpPosition,
        LevelHandler::PickingUpPosition(self, &G::SetPickUpPosition));
  apply(LevelHandler::SetLevelType, LevelHandler::LevelType(self, &G::SetLevelType));
  apply(LevelHandler::SetLevelObjectiveText,
        LevelHandler::LevelObjectiveText(self, &G::SetLevelObjectiveText));
  apply(LevelHandler::ShowWeaponary, LevelHandler::RobotWeapons(self, &G::ShowWeaponary));
  apply(LevelHandler::SetStartPosition, LevelHandler::StartPosition(self, &G::SetStartPosition));
  apply(LevelHandler::SetEnemiesToKill, LevelHandler::EnemiesToKill(self, &G::SetEnemiesToKill));
  apply(GpUiManager::OnFlyPressed, GpUiManager::FlyPressed(self, &G::OnFlyPressed));
  apply(GpUiManager::OnEquipWeaponPressed,
        GpUiManager::EquipWeaponPressed(self, &G::OnEquipWeaponPressed));
  apply(GpUiManager::OnPickUpPressed, GpUiManager::PickUpPressed(self, &G::OnPickUpPressed));
  apply(GpUiManager::DisableJoyStick, GpUiManager::JoyStickManager(self, &G::DisableJoyStick));
  apply(GpUiManager::StopRobotFlying, GpUiManager::StopFlying(self, &G::StopRobotFlying));
  apply(GpUiManager::ShowWarning, GpUiManager::LowHealthWarning(self, &G::ShowWarning));
  apply(GpUiManager::CancelWarning, GpUiManager::HealthMaintained(self, &G::CancelWarning));
  apply(GpUiManager::OnRobotDied, GpUiManager::RobotDied(self, &G::OnRobotDied));
  apply(RobotHealth::RobotDestroyed, RobotHealth::Destroyed(self, &G::RobotDestroyed));
  apply(HeroControllerExtension::NormalizedHealthLeft,
        HeroControllerExtension::NormalizedHealth(self, &G::NormalizedHealthLeft));
  apply(HeroControllerExtension::HasPickedUpPerson,
        HeroControllerExtension::PickedUpPerson(self, &G::HasPickedUpPerson));
  apply(HeroControllerExtension::SwitchPersons,
        HeroControllerExtension::SwitchPerson(self, &G::SwitchPersons));
  apply(HeroControllerExtension::OnLandingEffect,
        HeroControllerExtension::LandingEffect(self, &G::OnLandingEffect));
  apply(HeroCtrl::RobotFlyingStopped, HeroCtrl::FlyingStopped(self, &G::RobotFlyingStopped));
  apply(VirtualJoystick::OnResetRotation,
        VirtualJoystick::ResetRotation(self, &G::ResetPlayerRotation));
  apply(ObjectiveDialogueHandler::ShowControls,
        ObjectiveDialogueHandler::ShowGamePlayControls(self, &G::ShowControls));
  apply(PauseHandler::ShowGameControls, PauseHandler::ShowControls(self, &G::ShowControls));
  apply(EnemyAttack::ConsumePlayerHealth,
        EnemyAttack::ConsumeHealth(self, &G::ConsumePlayerHealth));
  apply(EnemyDamage::EnemyKilled, EnemyDamage::EnemyDied(self, &G::EnemyKilled));
  apply(LevelEndHandler::OnNextPressed,
        LevelEndHandler::NextButtonPressed(self, &G::OnNextPressed));
  apply(LevelEndHandler::OnRestartPressed,
        LevelEndHandler::RestartButtonPressed(self, &G::OnRestartPressed));
  apply(PauseHandler::OnRestartPressed,
        PauseHandler::RestartButtonPressed(self, &G::OnRestartPressed));
  apply(GpUiManager::OnSwitchCarMode, GpUiManager::SwitchCarMode(self, &G::OnSwitchCarMode));
  apply(GpUiManager::OnRespawnCar, GpUiManager::RespawnCar(self, &G::OnRespawnCar));
  apply(GpUiManager::OnHandBreak, GpUiManager::HandBreak(self, &G::OnHandBreak));
  apply(GpUiManager::OnEngineStart, GpUiManager::EngineStart(self, &G::OnEngineStart));
  apply(GpUiManager::OnLiftValueChange, GpUiManager::FlyLiftValue(self, &G::OnLiftValueChange));
  apply(GpUiManager::OnFlyCarForward, GpUiManager::FlyCarForward(self, &G::OnFlyCarForward));
  apply(GpUiManager::OnFlyCarBackward, GpUiManager::FlyCarBackward(self, &G::OnFlyCarBackward));
  apply(GpUiManager::OnFlyCarLeft, GpUiManager::FlyCarLeft(self, &G::OnFlyCarLeft));
  apply(GpUiManager::OnFlyCarRight, GpUiManager::FlyCarRight(self, &G::OnFlyCarRight));
  apply(FlyingBusScript::OnFlyButtonHandle,
        FlyingBusScript::FlyButtonHandle(self, &G::OnFlyButtonHandle));
  apply(FlyingCarTutorial::FlyModeOff, FlyingCarTutorial::FlyMode(self, &G::FlyModeOff));
  apply(FlyingCarTutorial::ShowLevelObjective,
        FlyingCarTutorial::ShowObjective(self, &G::ShowLevelObjective));
  apply(CheckPointCourse::OnAllCheckPointsPassed,
        CheckPointCourse::AllCheckPointsPassed(self, &G::AllCheckPointsPassed));
  apply(CutScenes::OnRunningChanged, CutScenes::Changed(self, &G::CutSceneChanged));

  // Missions: each script's objective after its cut scene, the rescue volumes, the tutorial.
  apply(AccidentHandler::ShowLevelObjective,
        AccidentHandler::ShowObjective(self, &G::ShowLevelObjective));
  apply(AmbulanceHandler::ShowLevelObjective,
        AmbulanceHandler::ShowObjective(self, &G::ShowLevelObjective));
  apply(RoofTopFireHandler::ShowLevelObjective,
        RoofTopFireHandler::ShowObjective(self, &G::ShowLevelObjective));
  apply(PersonHitHandler::ShowLevelObjective,
        PersonHitHandler::ShowObjective(self, &G::ShowLevelObjective));
  apply(petrolPumpBlastHandler::ShowLevelObjective,
        petrolPumpBlastHandler::ShowObjective(self, &G::ShowLevelObjective));
  apply(HiestHandler::ShowLevelObjective,
        HiestHandler::ShowObjective(self, &G::ShowLevelObjective));
  apply(TriosLevelHandler::ShowLevelObjective,
        TriosLevelHandler::ShowObjective(self, &G::ShowLevelObjective));
  // Feeds the same handler as LevelHandler's event of this name, so a marker from either replaces
  // the one before.
  apply(TriosLevelHandler::SetPickUpPosition,
        TriosLevelHandler::PickingUpPosition(self, &G::SetPickUpPosition));
  apply(TriosLevelHandler::OnExitPickingPosition,
        TriosLevelHandler::ExitPickingPosition(self, &G::OnExitPickingPosition));
  apply(PickUpHandler::OnPickingPosition, PickUpHandler::PickUpPerson(self, &G::OnPickingPosition));
  apply(DropPerson::OnDropingPosition, DropPerson::DropThePerson(self, &G::OnDropingPosition));
  apply(FinalSpotHandler::LevelCompleteHandler,
        FinalSpotHandler::LevelComplete(self, &G::LevelCompleteHandler));
  // The event shares its name with the one above, but the tutorial's end goes to TutuorialEnd and
  // not to this class's LevelCompleteHandler.
  apply(TutorialHandler::LevelCompleteHandler,
        TutorialHandler::LevelComplete(self, &G::TutuorialEnd));
  apply(TutorialHandler::DisableJoyStick,
        TutorialHandler::JoyStickManager(self, &G::DisableJoyStick));
}

void GamePlayManager::OnEnable() {
  Wire(this, [](auto& event, auto delegate) { event += delegate; });
  SubscribeWeapons();
  // Code elsewhere asks PlayerControl whether the player may act, and this makes playerHasControl
  // the answer. OnDisable hands back the same source, so the two calls must stay paired.
  PlayerControl::SetSource(PlayerControl::Source(this, &GamePlayManager::playerHasControl));
}

void GamePlayManager::OnDisable() {
  Wire(this, [](auto& event, auto delegate) { event -= delegate; });
  UnsubscribeWeapons();
  PlayerControl::ClearSource(PlayerControl::Source(this, &GamePlayManager::playerHasControl));
}

void GamePlayManager::Start() {
  // Shows the count 10 seconds in, whatever it is by then. SetEnemiesToKill and EnemyKilled start
  // their own updates with a wait of 0 and do not depend on this one.
  StartRoutine(kUpdateEnemyBar, UpdateEnemyBar(10));
}

Routine GamePlayManager::UpdateEnemyBar(float wait) {
  co_await WaitForSeconds(wait);
  // The numbers are read after the wait, so kills made during it are included.
  ShowKillCount();
}

void GamePlayManager::ShowKillCount() {
  if (gpUiManager) gpUiManager->ShowKillCount(enemiesKilledSoFar, totalEnemiesToKill);
}

// ------------------------------------------------------------------ level set-up

void GamePlayManager::SetPickUpPosition(GameObject* marker) {
  // Kept until OnPickingPosition moves the robot to it.
  pickingUpPosition = marker;
}

void GamePlayManager::SetLevelType(int type) {
  // EnemyKilled needs the type later, to tell whether kills alone may end the level.
  currentLevelType = type;
  if (gpUiManager) gpUiManager->SetLevelType(type);
}

void GamePlayManager::SetLevelObjectiveText(const std::string& text) {
  Log::Debug("Yes");
  // The gate is told whether a cut scene is running and decides if the text may show now. A text
  // it does not pass is left for CutSceneChanged, which shows what the gate releases once the cut
  // scene ends.
  if (gpUiManager && objectiveGate_.Request(text, CutScenes::Running()))
    gpUiManager->ShowObjectiveDialogue(text);
}

void GamePlayManager::CutSceneChanged(bool running) {
  if (gpUiManager) gpUiManager->SetCutSceneRunning(running);
  // Only the end of a cut scene releases a waiting text; its start just informs the HUD.
  if (running) return;
  if (auto text = objectiveGate_.Release(); text && gpUiManager)
    gpUiManager->ShowObjectiveDialogue(*text);
}

bool GamePlayManager::playerHasControl() const {
  // The player acts only with an active HUD, outside a pause, a cut scene and a transformation.
  // ConsumePlayerHealth uses the same test, so a condition added here also changes when the robot
  // can be hurt.
  return gpUiManager && gpUiManager->isActiveAndEnabled() && !gpUiManager->gamePaused() &&
         !CutScenes::Running() && !transforming();
}

void GamePlayManager::ShowWeaponary() {
  if (playerControllerExtension) playerControllerExtension->ShowWeaponary();
  if (gpUiManager) gpUiManager->ShowCrossHair(true);
}

void GamePlayManager::SetStartPosition(GameObject* marker) {
  Log::Debug("In SetSTart");
  // With no robot or no marker the robot stays where the scene put it, and the steps below still
  // run.
  if (GameObject* r = robot(); r && marker)
    r->transform().SetPositionAndRotation(marker->transform().position(),
                                          marker->transform().rotation());
  LevelModel* model = levelHandler ? levelHandler->levelModel.get() : nullptr;
  // Comes after the robot has been placed, so that the switch to the car starts from the level's
  // start position.
  if (model && model->carStartPosition) StartInCar(model->carStartPosition.get());
  // A level with objectiveAfterTutorial set shows nothing yet; its objective waits for one of the
  // events wired to ShowLevelObjective. With no level model the objective is asked for at once.
  if (!model || !model->objectiveAfterTutorial) ShowLevelObjective();
}

void GamePlayManager::SetEnemiesToKill(int count) {
  totalEnemiesToKill = count;
  StartRoutine(UpdateEnemyBar(0));
}

void GamePlayManager::ShowLevelObjective() {
  if (levelHandler) levelHandler->SetObjectiveText();
}

// ------------------------------------------------------------------ kills and damage

void GamePlayManager::EnemyKilled() {
  ++enemiesKilledSoFar;
  // Levels up to TotalLevels have one total for the whole level and leave through the return
  // below; higher ones are fought in waves.
  if (GameConstants::currentLevel <= GameConstants::TotalLevels) {
    StartRoutine(UpdateEnemyBar(0));
    // The test is for equality, so only the kill that reaches the total starts the ending: with 5
    // to kill, the fifth does and a sixth does not. Dual levels are left out, so reaching the
    // total does not complete them here.
    if (enemiesKilledSoFar == totalEnemiesToKill && !LevelTypes::IsDual(currentLevelType)) {
      // The last kill plays at three tenths of normal speed. LevelCompleteHandler puts the speed
      // back to 1, so an ending that skips that handler must restore it in another way.
      Time::timeScale = 0.3f;
      Invoke("LevelCompleteHandler", 1.3f, [this] { LevelCompleteHandler(); });
    }
    return;
  }
  // Wave levels: the counter shows the wave's kills, and a cleared wave heals the robot (the
  // battle itself sends the next wave, or ends the level after the last).
  ShowKillCount();
  if (enemiesKilledSoFar == totalEnemiesToKill) {
    // The next wave counts from zero again. The HUD was updated before this line, so after the
    // last of 8 kills it shows 8 and not 0.
    enemiesKilledSoFar = 0;
    if (playerControllerExtension) {
      // Only the HUD uses this number; the health itself comes from the AddHealth calls below. The
      // two must agree: one call of 10 on level 17, two calls making 20 on the other wave levels.
      const float heal = GameConstants::currentLevel != 17 ? 20.f : 10.f;
      playerControllerExtension->AddHealth(10);
      if (GameConstants::currentLevel != 17) playerControllerExtension->AddHealth(10);
      if (gpUiManager) gpUiManager->ShowHealthGain(heal);
    }
  }
}

void GamePlayManager::LevelCompleteHandler() {
  // Undoes the slow motion of the last kill. FinalSpotHandler's event also leads here, with no
  // slow motion set by this class, and then the line changes nothing at normal speed.
  Time::timeScale = 1.f;
  if (gpUiManager) gpUiManager->ShowLevelCompleteDialogue();
}

void GamePlayManager::TutuorialEnd() {
  if (gpUiManager) gpUiManager->TutuorialEnd();
}

void GamePlayManager::ConsumePlayerHealth(float damage) {
  // Damage that arrives while the player has no control is dropped, not kept for later.
  if (!playerHasControl()) return;
  if (Sound()) Sound()->PlayMetalSound();
  if (playerControllerExtension) playerControllerExtension->ApplyDamage(damage);
  GameObject* hit = PerRobot(hitParticles);
  // Hits that land while the effect still shows cost health and make a sound, but neither restart
  // the effect nor schedule a second switch-off. It therefore goes dark one second after the hit
  // that lit it.
  if (hit && !hit->activeSelf()) {
    hit->SetActive(true);
    // The Ref is tested when the call runs, because the effect may be gone by then.
    Invoke("OffParticles", 1.f, [h = Ref<GameObject>(hit)] {
      if (h) h->SetActive(false);
    });
  }
}

// ------------------------------------------------------------------ warning and death

void GamePlayManager::ShowWarning() {
  // The flag turns repeated low-health reports into one episode. The beep stops after 10 seconds
  // but the flag stays set, so there is no second beep until CancelWarning clears it.
  if (GameConstants::isShowingWarning) return;
  GameConstants::isShowingWarning = true;
  if (Sound()) Sound()->PlayWarningBeepSound(true);
  StartRoutine(kOffBeepSound, OffBeepSound());
}

Routine GamePlayManager::OffBeepSound() {
  co_await WaitForSeconds(10);
  if (Sound()) Sound()->PlayWarningBeepSound(false);
}

void GamePlayManager::CancelWarning() {
  GameConstants::isShowingWarning = false;
  if (Sound()) Sound()->PlayWarningBeepSound(false);
  // The next episode gets its full 10 s, not what is left of this one's timer.
  StopRoutine(kOffBeepSound);
}

void GamePlayManager::RobotDestroyed() {
  // This is the first of two stages: the sound and the HUD's reaction. The swap to the death scene
  // waits for the HUD's own OnRobotDied event.
  if (Sound()) Sound()->PlayRobotDeathSound();
  if (gpUiManager) gpUiManager->HealthLost();
}

void GamePlayManager::OnRobotDied() {
  GameObject* r = robot();
  GameObject* death = PerRobot(robotDeathScene);
  // Moved before it is switched on, so the death scene appears exactly where the robot stood and
  // faces the same way.
  if (r && death)
    death->transform().SetPositionAndRotation(r->transform().position(), r->transform().rotation());
  if (r) r->SetActive(false);
  if (death) death->SetActive(true);
  StartRoutine(kManageDeathScene, ManageDeathScene());
}

// The spark sound and the flare stop after 4 seconds and the fail dialogue follows 2 seconds
// later, so it comes 6 seconds after the robot is replaced.
Routine GamePlayManager::ManageDeathScene() {
  if (Sound()) Sound()->PlaySparkSound(true);
  co_await WaitForSeconds(4);
  if (Sound()) Sound()->PlaySparkSound(false);
  if (GameObject* flare = PerRobot(flareParticles)) flare->SetActive(false);
  co_await WaitForSeconds(2);
  if (gpUiManager) gpUiManager->ShowLevelFailDialogue();
}

// ------------------------------------------------------------------ hero and controls

void GamePlayManager::OnFlyPressed() {
  // In the car the fly button takes off or lets the car down; the robot, packed away, is not
  // asked to fly (that would also offer the transformation in mid-air).
  if (carSwitch_.inCar()) {
    // A press during the transformation is swallowed: the return below runs whether or not the
    // lift was toggled.
    if (!carSwitch_.transforming()) ToggleCarLift();
    return;
  }
  if (!playerController) return;
  GameObject* r = robot();
  // True means the robot is flying. It is read again after the switch, so the HUD gets the state
  // the controller really reached and not the one that was asked for.
  if (playerController->PlayerState()) {
    playerController->StopFlying();
    if (gpUiManager) gpUiManager->SetFlying(playerController->PlayerState());
    if (r) r->layer = Layers::Default;
    ResetPlayerRotation();
  } else {
    playerController->StartFlying();
    if (gpUiManager) {
      gpUiManager->SetFlying(playerController->PlayerState());
      gpUiManager->SetTransformationControls(true);
    }
    // IgnoreWeaponLayerPairs takes this layer out of contact with rockets, so the robot does not
    // collide with one it fires in flight. The landing branch above and StopRobotFlying put the
    // Default layer back.
    if (r) r->layer = Layers::FlyingRobot;
  }
}

void GamePlayManager::StopRobotFlying() {
  // Takes the same landing steps as OnFlyPressed but without asking whether the robot is flying,
  // so the layer and the upright pose are set in either case.
  if (playerController) playerController->StopFlying();
  if (GameObject* r = robot()) r->layer = Layers::Default;
  ResetPlayerRotation();
}

void GamePlayManager::OnEquipWeaponPressed() {
  if (!playerController) return;
  // Works like a short key press: the value is flipped here and flipped back by equipWeaponHandler
  // 0.1 seconds later. If it was false, it reads true for that time and then false again.
  playerController->doCombat = !playerController->doCombat;
  StartRoutine(kEquipWeaponHandler, equipWeaponHandler());
}

Routine GamePlayManager::equipWeaponHandler() {
  co_await WaitForSeconds(0.1f);
  if (playerController) playerController->doCombat = !playerController->doCombat;
}

void GamePlayManager::OnPickUpPressed() {
  if (playerController) playerController->PickUpPerson();
}

void GamePlayManager::DisableJoyStick() {
  if (!playerController) return;
  playerController->h = 0.f;
  playerController->v = 0.f;
}

void GamePlayManager::ShowControls(GameObject* dialogueReference) {
  if (gpUiManager) gpUiManager->ShowControls(dialogueReference);
}

void GamePlayManager::NormalizedHealthLeft(float value) {
  if (gpUiManager) gpUiManager->UpdateHealthBar(value);
}

void GamePlayManager::HasPickedUpPerson() {
  if (gpUiManager) gpUiManager->HasPickedUp();
}

void GamePlayManager::SwitchPersons() {
  if (personSwitchingHandler) personSwitchingHandler->SwitchPersons();
}

void GamePlayManager::OnLandingEffect() {
  GameObject* dust = PerRobot(dustParticles);
  if (dust) dust->SetActive(true);
  if (camObj) {
    camObj->shakeIntensity = 0.2f;
    camObj->DoShake();
  }
  // Scheduled even when this robot has no dust; the Ref is then empty and the call does nothing.
  Invoke("HideParticles", 0.5f, [d = Ref<GameObject>(dust)] {
    if (d) d->SetActive(false);
  });
}

void GamePlayManager::RobotFlyingStopped() {
  if (gpUiManager && playerController) gpUiManager->SetFlying(playerController->PlayerState());
}

void GamePlayManager::ResetPlayerRotation() {
  GameObject* r = robot();
  if (!r) return;
  // Keeps the heading and drops pitch and roll, so a robot tilted in flight stands upright again:
  // angles of (20, 135, 5) become (0, 135, 0).
  float yaw = r->transform().eulerAngles().y;
  r->transform().SetRotation(math::Euler(0.f, yaw, 0.f));
}

void GamePlayManager::OnPickingPosition() {
  if (gpUiManager) gpUiManager->ManagePickUp();
  // Without a marker from SetPickUpPosition the robot stays where it is, while the HUD is still
  // told of the pick-up.
  if (GameObject* r = robot(); r && pickingUpPosition) {
    r->transform().SetPositionAndRotation(pickingUpPosition->transform().position(),
                                          pickingUpPosition->transform().rotation());
    // Put there standing: a robot that flew in fast must not slide on off a roof.
    if (auto* body = r->GetComponent<Rigidbody>()) body->SetVelocity(Vector3{0.f});
  }
  if (gpUiManager && playerController) gpUiManager->SetFlying(playerController->PlayerState());
}

void GamePlayManager::OnExitPickingPosition() {
  if (personSwitchingHandler) personSwitchingHandler->HidePersonInHand();
  if (playerController) playerController->GotoNormalMode();
}

// ------------------------------------------------------------------ leaving the level

void GamePlayManager::ReloadGamePlay() {
  if (gpUiManager) gpUiManager->ShowLoading();
  // Next and restart do the same here. GameManager::Start chooses the screen from the
  // GameConstants flags when the scene comes up, so a request for a particular one must be set
  // before this load.
  SceneManager::LoadScene("GamePlay");
}

void GamePlayManager::OnNextPressed() {
  ReloadGamePlay();
}
void GamePlayManager::OnRestartPressed() {
  ReloadGamePlay();
}

void GamePlayManager::SetGamePaused(bool paused) {
  // The HUD holds the paused state, and playerHasControl reads it back from there.
  if (gpUiManager) gpUiManager->SetGamePaused(paused);
}

}  // namespace mc
