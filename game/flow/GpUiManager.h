#pragma once
// The gameplay HUD: loading screens, objective, health bar, kill counter, warning box, pause and
// the end dialogs (display side), and the on-screen controls that raise the gameplay events
// (control side). It never acts on the game itself: the gameplay coordinator subscribes. What
// it shows is decided elsewhere: the robot's end by RobotHealth, the level's by LevelOutcome.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace mc {

class CrossHair;

class GpUiManager : public Behaviour {
 public:
  using FlyPressed = Delegate<void()>;
  using FirePressed = Delegate<void(bool check)>;
  using EquipWeaponPressed = Delegate<void()>;
  using RocketFirePressed = Delegate<void()>;
  using PickUpPressed = Delegate<void()>;
  using AutoAim = Delegate<void()>;
  using JoyStickManager = Delegate<void()>;
  using StopFlying = Delegate<void()>;
  using LowHealthWarning = Delegate<void()>;
  using HealthMaintained = Delegate<void()>;
  using RobotDied = Delegate<void()>;
  using SwitchCarMode = Delegate<void()>;
  using RespawnCar = Delegate<void()>;
  using HandBreak = Delegate<void()>;
  using EngineStart = Delegate<void()>;
  using FlyLiftValue = Delegate<void(Slider* pSlider)>;
  using FlyCarForward = Delegate<void(bool check)>;
  using FlyCarBackward = Delegate<void(bool check)>;
  using FlyCarLeft = Delegate<void(bool check)>;
  using FlyCarRight = Delegate<void(bool check)>;
  static inline WorldEvent<FlyPressed> OnFlyPressed;
  static inline WorldEvent<FirePressed> OnFirePressed;
  static inline WorldEvent<EquipWeaponPressed> OnEquipWeaponPressed;
  static inline WorldEvent<RocketFirePressed> OnRocketFirePressed;
  static inline WorldEvent<PickUpPressed> OnPickUpPressed;
  static inline WorldEvent<AutoAim> OnAutoAim;
  static inline WorldEvent<JoyStickManager> DisableJoyStick;
  static inline WorldEvent<StopFlying> StopRobotFlying;
  static inline WorldEvent<LowHealthWarning> ShowWarning;
  static inline WorldEvent<HealthMaintained> CancelWarning;
  static inline WorldEvent<RobotDied> OnRobotDied;
  static inline WorldEvent<SwitchCarMode> OnSwitchCarMode;
  static inline WorldEvent<RespawnCar> OnRespawnCar;
  static inline WorldEvent<HandBreak> OnHandBreak;
  static inline WorldEvent<EngineStart> OnEngineStart;
  static inline WorldEvent<FlyLiftValue> OnLiftValueChange;
  static inline WorldEvent<FlyCarForward> OnFlyCarForward;
  static inline WorldEvent<FlyCarBackward> OnFlyCarBackward;
  static inline WorldEvent<FlyCarLeft> OnFlyCarLeft;
  static inline WorldEvent<FlyCarRight> OnFlyCarRight;

  // Display side, filled in by the scene.
  Ref<Image> healthBarFiller;
  Ref<GameObject> GlowImage;
  Ref<Text> criminalCount;
  Ref<GameObject> objectiveDialogue;
  Ref<GameObject> realLoading;
  // How long the loading screen covers the start of a level.
  static constexpr float kLevelStartCover = 7.f;
  Ref<GameObject> dummyLoading;
  Ref<GameObject> levelCompleteDialogue;
  Ref<GameObject> tutorialEndDialogue;
  Ref<GameObject> levelFailDialogue;
  Ref<GameObject> watchVideoToUnlock;
  std::vector<Ref<GameObject>> reasonsOfLevelFail;
  Ref<GameObject> coinField, coinField2;
  Ref<Text> coinText, coinText2;
  Ref<GameObject> pauseDialogue;
  Ref<GameObject> warningDialogue;
  Ref<Text> warningText;
  Ref<GameObject> map;
  Ref<Image> timerFiller, staminaFiller;
  Ref<GameObject> TimeGlowImage;
  // The guns' cross-hair (under the robot's controls), the banner of a battle's waves, and the
  // health a cleared wave gives back, shown beside the health bar.
  Ref<CrossHair> crossHair;
  Ref<GameObject> waveBanner;
  Ref<Text> waveText;
  Ref<GameObject> healthGain;
  Ref<Text> healthGainText;

  // Control side, filled in by the scene.
  Ref<GameObject> robotControls;
  Ref<GameObject> flyingControls;
  std::vector<Ref<GameObject>> commonControls;
  std::vector<Ref<GameObject>> rescueControls;
  std::vector<Ref<GameObject>> transformationControls;
  Ref<Button> rocketLauncherButton;
  // The guns' fire button: held, or tapped on and off with the player's hold-to-toggle option.
  Ref<Button> fireButton;
  Ref<GameObject> joystickBase;
  Ref<GameObject> joyStickPosition;
  Ref<GameObject> engineStartButton;
  // The car's lift slider, which the lift keys and the pad's triggers move too.
  Ref<Slider> flyLiftSlider;
  // Slider travel a second with a lift key held (or a trigger pulled all the way).
  float liftKeyRate = 0.9f;

  void OnEnable() override;
  void Update() override;

  // Display operations.
  void ShowObjectiveDialogue(const std::string& text);
  void UpdateHealthBar(float healthLeft);
  void HealthLost();
  void ShowLoading();
  void ShowLevelCompleteDialogue();
  void TutuorialEnd();
  void ShowLevelFailDialogue();
  void ShowWarningDialogue(const std::string& message);
  void ShowPauseDialogue();
  void SetGamePaused(bool check);
  void SetLevelType(int type);
  void SetFlying(bool flying) { isFlying = flying; }
  // "killed/target"; a level with no kill target (a rescue, a contract's dual level, a battle
  // between waves) shows no counter at all.
  void ShowKillCount(int killed, int target);
  // Weapons and battles.
  void ShowCrossHair(bool show);
  void SetAimPoint(GameObject* aimPoint);
  void ShowHitMarker(bool kill);
  void ShowWaveBanner(int wave, int waves);
  void ShowHealthGain(float amount);
  // A cut scene runs: every control and display steps aside (the dialogs and loading screens
  // stay), and comes back as it was when it ends.
  void SetCutSceneRunning(bool running);
  bool cutSceneRunning() const { return cutSceneRunning_; }
  bool gamePaused() const { return isGamePaused; }

  // Buttons.
  void flyButtonPressed() { OnFlyPressed(); }
  // Held: fires while down. With "HoldToToggleFire" a press latches firing on or off and the
  // release does nothing; the latch lets go when the fire button goes out of sight.
  void fireButtonPressed(bool check);
  bool fireLatched() const;
  void equipWeaponButtonPressed() { OnEquipWeaponPressed(); }
  void rocketFireButtonPressed();
  void pickUpButtonPressed();
  void AutoAimPressed() { OnAutoAim(); }
  void SwitchCarModePressed() { OnSwitchCarMode(); }
  void RespawnCarPressed() { OnRespawnCar(); }
  void HandBreakPressed() { OnHandBreak(); }
  void StartEnginePressed();
  void FlyLiftValueChanged(Slider* slider) { OnLiftValueChange(slider); }
  void FlyCarForwardPressed(bool check) { OnFlyCarForward(check); }
  void FlyCarBackwardPressed(bool check) { OnFlyCarBackward(check); }
  void FlyCarLeftPressed(bool check) { OnFlyCarLeft(check); }
  void FlyCarRightPressed(bool check) { OnFlyCarRight(check); }

  // Control sets.
  void ShowControls(GameObject* dialogueReference = nullptr);
  void HideControls();
  void ManagePickUp();
  void HasPickedUp();
  void SetTransformationControls(bool show);
  // The transformation button names the form it turns into.
  void NameTransformation();
  void setRocketLauncherButton(bool check);
  void SwitchHandBrakeSprites(bool) {}

 private:
  // The controls hidden or the pause dialog open (the player has no control), published for
  // the rules that hold only while the player plays.
  void SetPaused(bool paused);
  void StopWarningBeep();
  // The guns' loop ends with the level, before the sound manager stops listening to them.
  void SilenceGuns();
  void PickUpControlsThenHideButton();
  void ShowFireLatch();
  Image* RocketIndicator() const;
  Routine ShowRealLoading();
  Routine ShowCoins(bool levelCompletePanel);
  Routine ShowReason();
  Routine OffWarning();
  Routine fillNow();
  Routine startFilling(float step);
  Routine HideAfter(Ref<GameObject> shown, float seconds);

  void StepAsideForCutScene();
  // Shows or hides a part of the HUD; during a cut scene, from the scene's end on.
  void ShowAfterCutScene(GameObject* part, bool show);

  std::vector<Ref<GameObject>> hiddenForCutScene_;
  bool cutSceneRunning_ = false;
  int levelNumber = 0;
  bool isGamePaused = true;
  bool inPickingPosition = false;
  int levelType = 0;
  bool isFlying = false;
  // The latch the HUD last showed its listeners.
  bool shownLatch_ = false;
  // The robot's loss is shown.
  bool robotLost_ = false;
};

}  // namespace mc
