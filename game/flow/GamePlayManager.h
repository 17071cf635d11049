#pragma once
// The hub of a running level: it subscribes to the gameplay events while enabled and owns the
// rules that join them (start placement, kills, damage, warnings, death, pick-up, reloads, and
// the switch between the robot and the flying car, in GamePlayManagerVehicle.cpp).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/flow/ObjectiveGate.h"
#include "game/flow/RobotCarSwitch.h"

namespace mc {

class FlyingBusScript;
class GpUiManager;
class HeroCamera;
class HeroControllerExtension;
class HeroCtrl;
class HomingMissile_Launcher;
class LauncherMechanics_Handler;
class LevelHandler;
class MiniGun_FireScript_Handler;
class Minimap;
class PersonSwitchingHandler;
class Rigidbody;
class ShakeCamera;
class Slider;

class GamePlayManager : public Behaviour {
 public:
  // Per robot, indexed by Value.
  std::vector<Ref<GameObject>> myPlayer;
  std::vector<Ref<GameObject>> dustParticles;
  std::vector<Ref<GameObject>> hitParticles;
  std::vector<Ref<GameObject>> robotDeathScene;
  std::vector<Ref<GameObject>> flareParticles;
  std::vector<Ref<MiniGun_FireScript_Handler>> miniGunFireHandler;
  std::vector<Ref<MiniGun_FireScript_Handler>> miniGunFireHandler2;
  std::vector<Ref<LauncherMechanics_Handler>> rocketLauncherHandler;
  // Per robot: the point its guns aim at, which the HUD's cross-hair sits over.
  std::vector<Ref<GameObject>> aimPoints;
  Ref<GameObject> playerCam;
  Ref<GpUiManager> gpUiManager;
  Ref<LevelHandler> levelHandler;
  Ref<PersonSwitchingHandler> personSwitchingHandler;
  // Its followed objects are the robots; entry Value is the one it centres on.
  Ref<Minimap> minimap;

  // Found at creation on the played robot.
  Ref<HeroCtrl> playerController;
  Ref<HeroControllerExtension> playerControllerExtension;
  Ref<HeroCamera> playerCamera;
  Ref<ShakeCamera> camObj;

  // Robot and vehicle modes (scene).
  Ref<GameObject> robotToPlane;
  Ref<GameObject> posOfAirPlane;
  float timeToTransformToAirPlane = 1.2f;
  Ref<GameObject> planeObject;
  Ref<GameObject> planeCamera;
  Ref<GameObject> planeToRobot;
  Ref<GameObject> posOfRobot;
  float timeToTransformToRobot = 1.2f;
  Ref<GameObject> flyingCar;
  // Found on flyingCar at creation.
  Ref<Rigidbody> flyingCarRigidbody;
  Ref<FlyingBusScript> flyingCarHandler;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // Level set-up.
  void SetPickUpPosition(GameObject* marker);
  void SetLevelType(int type);
  void SetLevelObjectiveText(const std::string& text);
  void ShowWeaponary();
  void SetStartPosition(GameObject* marker);
  void SetEnemiesToKill(int count);
  void ShowLevelObjective();

  // HUD buttons and display events.
  void OnFlyPressed();
  void OnEquipWeaponPressed();
  void OnPickUpPressed();
  void DisableJoyStick();
  void StopRobotFlying();
  void ShowWarning();
  void CancelWarning();
  void OnRobotDied();
  // RobotHealth destroyed the robot: the HUD shows it (and raises OnRobotDied).
  void RobotDestroyed();
  void ShowControls(GameObject* dialogueReference);

  // The flying car.
  void OnSwitchCarMode();
  void OnRespawnCar();
  void OnHandBreak();
  void OnEngineStart();
  void OnLiftValueChange(Slider* pSlider);
  void OnFlyCarForward(bool check);
  void OnFlyCarBackward(bool check);
  void OnFlyCarLeft(bool check);
  void OnFlyCarRight(bool check);
  void OnFlyButtonHandle(bool check);
  // The flying-car level: its tutorial's black screen, and its course passed.
  void FlyModeOff();
  void AllCheckPointsPassed();

  // The hero.
  void NormalizedHealthLeft(float value);
  void HasPickedUpPerson();
  void SwitchPersons();
  void OnLandingEffect();
  void RobotFlyingStopped();
  void ResetPlayerRotation();

  // Weapons.
  void OnFirePressed(bool check);
  void OnAutoAim();
  void OnRocketFirePressed();
  void SetRocketButton(bool check);
  void GunBulletsFired(GameObject* enemy);
  void RocketFired(GameObject* enemy, HomingMissile_Launcher* rocket);
  void SetYAxis(int minY, int maxY);
  void ShowWarningMessage(const std::string& message);

  // Robot battles: a wave comes in, the last one is destroyed; a meteor strikes the robot.
  void WaveStarted(int wave, int waves);
  void BattleWon();
  void BattleCutScene(bool running);
  // Any cut-scene camera on or off: the HUD steps aside, and a held objective opens at the end.
  void CutSceneChanged(bool running);
  void MeteorStrike(float damage);

  // Combat and missions.
  void ConsumePlayerHealth(float damage);
  void EnemyKilled();
  void LevelCompleteHandler();
  void OnPickingPosition();
  void OnExitPickingPosition();
  void OnDropingPosition() {}
  void TutuorialEnd();

  // Dialogs.
  void OnNextPressed();
  void OnRestartPressed();
  void SetGamePaused(bool paused);

  int value() const { return Value; }
  MiniGun_FireScript_Handler* gun(int which) const;
  LauncherMechanics_Handler* launcher() const;
  int enemiesKilled() const { return enemiesKilledSoFar; }
  int enemiesToKill() const { return totalEnemiesToKill; }
  int levelType() const { return currentLevelType; }
  GameObject* robot() const;
  // In the car, or turning into it.
  bool inCarMode() const { return carSwitch_.inCar(); }
  bool handBrakeOn() const { return isHandBreakPressed; }
  bool transforming() const { return carSwitch_.transforming(); }
  // The controls are the player's: no cut scene, no objective or pause dialog, no transformation.
  // Nothing hurts the robot, and no enemy fires, while they are not.
  bool playerHasControl() const;

 private:
  Routine UpdateEnemyBar(float wait);
  Routine OffBeepSound();
  Routine ManageDeathScene();
  Routine equipWeaponHandler();
  GameObject* PerRobot(const std::vector<Ref<GameObject>>& list) const;
  void ReloadGamePlay();
  Routine ActivateAirPlane();
  Routine ActivateRobot();
  // Levels that start in the car: no transformation, the car at once.
  void StartInCar(GameObject* marker);
  void FollowOnMinimap(GameObject* followed);
  void ToggleCarLift();
  void ApplyHandBrake();
  // The weapon and battle handlers, added while enabled (GamePlayManagerWeapons.cpp).
  void SubscribeWeapons();
  void UnsubscribeWeapons();
  void ShowKillCount();

  int Value = 0;
  Ref<GameObject> pickingUpPosition;
  int totalEnemiesToKill = 0;
  int enemiesKilledSoFar = 0;
  int currentLevelType = 0;
  bool isHandBreakPressed = false;
  RobotCarSwitch carSwitch_;
  ObjectiveGate objectiveGate_;
};

}  // namespace mc
