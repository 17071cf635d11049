/*
 * Carries traffic both ways between the player and the running level. Calls from the coordinator
 * set the HUD's bars, captions, banners and dialogs, while button handlers raise events that the
 * coordinator listens to, the fire and rocket buttons reporting to PlayerIntentBuilder first.
 * Several flags join the methods: the pause flag, the pick-up flag, the last fire latch seen, the
 * robot's loss, and the list of parts put away for a cut scene. Each end dialog asks LevelOutcome
 * first and does nothing if it gets no result. It then silences the guns before it marks the sound
 * side as completed, an order that SilenceGuns depends on.
 */
#include "game/flow/GpUiManager.h"

#include "engine/core/Time.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/flow/CrossHair.h"
#include "game/flow/LevelAnalytics.h"
#include "game/flow/LevelOutcome.h"
#include "game/flow/ObjectiveDialogueHandler.h"
#include "game/services/SoundManager.h"
#include "game/state/AccessibilityOptions.h"
#include "game/state/GameConstants.h"
#include "game/state/PlayerIntent.h"
#include "game/state/PlayerIntentBuilder.h"

namespace mc {

namespace {
constexpr RoutineId kShowRealLoading{"ShowRealLoading"};
constexpr RoutineId kShowCoins{"ShowCoins"};
constexpr RoutineId kShowReason{"ShowReason"};
constexpr RoutineId kOffWarning{"OffWarning"};
constexpr RoutineId kHideWaveBanner{"HideWaveBanner"};
constexpr RoutineId kHideHealthGain{"HideHealthGain"};
constexpr RoutineId kFillNow{"fillNow"};

// An index past the end is skipped, so a scene may fill in fewer controls than the code asks for.
void SetEntry(const std::vector<Ref<GameObject>>& list, std::size_t i, bool on) {
  if (i < list.size()) SetActive(list[i], on);
}
SoundManager* Sound() {
  return SoundManager::instance;
}
}  // namespace

// ------------------------------------------------------------------ display side

void GpUiManager::SetPaused(bool paused) {
  // Only the flag changes here. Time::timeScale is separate, so the world can run on while the HUD
  // counts as paused, as it does during a transformation.
  isGamePaused = paused;
}

void GpUiManager::OnEnable() {
  levelNumber = GameConstants::currentLevel;
  SetPaused(isGamePaused);
  GameConstants::levelFailed = false;
  GameConstants::levelComplete = false;
  ReportLevelEvent("Level_Start", levelNumber);
  StartRoutine(kShowRealLoading, ShowRealLoading());
}

void GpUiManager::Update() {
  // A latch that went with its button (the car, a cut scene, the end of the level) tells the
  // listeners the guns let go. The intent is made first: it drops such a latch.
  const PlayerIntent& intent = PlayerIntent::Current();
  const bool latched = PlayerIntentBuilder::FireLatched();
  // Only the fall from on to off is reported. fireButtonPressed updates shownLatch_ itself, so a
  // latch switched off by a tap is not announced a second time here.
  if (shownLatch_ && !latched) OnFirePressed(false);
  shownLatch_ = latched;
  ShowFireLatch();
  Slider* lift = flyLiftSlider.get();
  if (!lift || !lift->isActiveAndEnabled() || !lift->interactable) return;
  const float push = intent.lift;
  // Scaled by frame time, so the slider moves at the same rate at any frame rate. With no push the
  // value is left alone, which keeps a position set by finger.
  if (push != 0.f) lift->SetValue(lift->value() + push * liftKeyRate * Time::deltaTime);
}

Routine GpUiManager::ShowRealLoading() {
  SetActive(realLoading, true);
  co_await WaitForSeconds(kLevelStartCover);
  SetActive(realLoading, false);
}

void GpUiManager::ShowObjectiveDialogue(const std::string& text) {
  SetActive(objectiveDialogue, true);
  if (!objectiveDialogue) return;
  if (auto* handler = objectiveDialogue->GetComponent<ObjectiveDialogueHandler>())
    handler->SetObjectiveText(text);
}

void GpUiManager::ShowKillCount(int killed, int target) {
  if (!criminalCount) return;
  criminalCount->text = std::to_string(killed) + "/" + std::to_string(target);
  // The panel is the text's parent. If that parent is the HUD's own object it is left alone, since
  // a target of 0 would switch off the whole HUD with it.
  Transform* panel = criminalCount->transform().parent();
  if (panel && panel->gameObject() != gameObject())
    ShowAfterCutScene(panel->gameObject(), target > 0);
}

// Takes health as a fraction of full. For example, 0.15 lights the glow, raises the warning and
// fills the bar to 0.15, 0.5 clears both, and -0.1 warns with an empty bar.
void GpUiManager::UpdateHealthBar(float h) {
  // Whether the robot is destroyed is RobotHealth's to say; once its loss shows, the bar stays
  // empty and warns no more.
  if (robotLost_) {
    h = 0.f;
  } else if (h <= 0.2f) {
    SetActive(GlowImage, true);
    ShowWarning();
  } else {
    SetActive(GlowImage, false);
    CancelWarning();
  }
  if (healthBarFiller) healthBarFiller->fillAmount = h < 0.f ? 0.f : h;
}

void GpUiManager::SilenceGuns() {
  // Skipped once levelCompleted is set, so the end dialogs must call this before they set that
  // flag.
  if (Sound() && !Sound()->levelCompleted) Sound()->SetMiniGunFiredSound(false);
  // Nor does an auto-aim warning of the last moment stand over the end dialog.
  SetActive(warningDialogue, false);
}

void GpUiManager::StopWarningBeep() {
  if (Sound()) Sound()->PlayWarningBeepSound(false);
  GameConstants::isShowingWarning = false;
}

// ManagePickUp lets go of the stick and puts the movement controls away, but also turns the
// pick-up button on. Hiding the button must therefore come second.
void GpUiManager::PickUpControlsThenHideButton() {
  ManagePickUp();
  SetEntry(rescueControls, 0, false);
}

void GpUiManager::HealthLost() {
  // Set before the events go out, so a health update that a listener causes already finds the bar
  // held at empty.
  robotLost_ = true;
  StopWarningBeep();
  if (Sound()) Sound()->playerDied = true;
  HideControls();
  PickUpControlsThenHideButton();
  OnRobotDied();
}

void GpUiManager::ShowLevelCompleteDialogue() {
  const std::optional<int> coins = LevelOutcome::Complete(levelNumber);
  if (!coins) return;
  StopWarningBeep();
  if (coinText) coinText->text = std::to_string(*coins);

  SilenceGuns();
  if (Sound()) Sound()->levelCompleted = true;
  HideControls();
  PickUpControlsThenHideButton();
  if (Sound()) Sound()->PlayLevelCompleteSound();
  SetActive(levelCompleteDialogue, true);
  StartRoutine(kShowCoins, ShowCoins(true));
}

// Unlike ShowLevelCompleteDialogue, this neither sets the pause flag nor hides the controls.
void GpUiManager::TutuorialEnd() {
  const std::optional<int> coins = LevelOutcome::EndTutorial(levelNumber);
  if (!coins) return;
  if (coinText2) coinText2->text = std::to_string(*coins);
  SilenceGuns();
  if (Sound()) {
    Sound()->SetGp(false);
    Sound()->levelCompleted = true;
    Sound()->PlayLevelCompleteSound();
  }
  SetActive(tutorialEndDialogue, true);
  StartRoutine(kShowCoins, ShowCoins(false));
}

// Both end panels share this routine, and the flag picks which coin field appears. The field shows
// after 2 seconds and its sound follows at 2.3.
Routine GpUiManager::ShowCoins(bool levelCompletePanel) {
  co_await WaitForSeconds(2);
  SetActive(levelCompletePanel ? coinField : coinField2, true);
  co_await WaitForSeconds(0.3f);
  if (Sound()) Sound()->PlaycoinSound();
}

void GpUiManager::ShowLevelFailDialogue() {
  const std::optional<LevelOutcome::Failure> failure = LevelOutcome::Fail(levelNumber);
  if (!failure) return;
  StopWarningBeep();
  SilenceGuns();
  if (Sound()) {
    Sound()->playerDied = true;
    Sound()->levelCompleted = true;
  }
  HideControls();
  PickUpControlsThenHideButton();
  if (Sound()) Sound()->PlayLevelFailSound();
  if (failure->offerUnlock) SetActive(watchVideoToUnlock, true);
  SetActive(levelFailDialogue, true);
  StartRoutine(kShowReason, ShowReason());
}

Routine GpUiManager::ShowReason() {
  co_await WaitForSeconds(2);
  // The reason is read after the wait, so the value that counts is the one held 2 seconds after
  // the dialog opened. A reason with no entry shows nothing, but the stamp still sounds.
  SetEntry(reasonsOfLevelFail, static_cast<std::size_t>(GameConstants::reasonOfFailure), true);
  co_await WaitForSeconds(0.3f);
  if (Sound()) Sound()->PlayStampSound();
}

void GpUiManager::ShowLoading() {
  if (Sound()) Sound()->SetGp(false);
  SetActive(dummyLoading, true);
}

void GpUiManager::ShowWarningDialogue(const std::string& message) {
  if (warningText) warningText->text = message;
  // A message that arrives while the box is open replaces the text without extending the time. One
  // sent 2 seconds after the first is readable for only 1 second, as the first timer still closes
  // the box.
  if (warningDialogue && warningDialogue->activeSelf()) return;
  SetActive(warningDialogue, true);
  StartRoutine(kOffWarning, OffWarning());
}

Routine GpUiManager::OffWarning() {
  co_await WaitForSeconds(3);
  SetActive(warningDialogue, false);
}

void GpUiManager::ShowPauseDialogue() {
  SetActive(map, false);
  StopWarningBeep();
  // Time almost stops but stays above zero: a real hour passes as 0.036 seconds of game time.
  // SetGamePaused does not restore the scale.
  Time::timeScale = 0.00001f;
  SetPaused(true);
  SetActive(pauseDialogue, true);
}

void GpUiManager::SetGamePaused(bool check) {
  SetActive(map, !check);
  SetPaused(check);
}

void GpUiManager::SetLevelType(int type) {
  // Types add up as bits: 0 gives 1, 2 gives 4, and both together give 5. The type must be
  // non-negative and smaller than the number of bits in an int.
  levelType |= 1 << type;
}

// ------------------------------------------------------------------ weapons and battles

void GpUiManager::ShowCrossHair(bool show) {
  if (crossHair) crossHair->gameObject()->SetActive(show);
}

void GpUiManager::SetAimPoint(GameObject* aimPoint) {
  if (crossHair) crossHair->aimPoint = aimPoint;
}

void GpUiManager::ShowHitMarker(bool kill) {
  // A hit while the cross-hair is hidden is dropped, not saved for later.
  if (crossHair && crossHair->isActiveAndEnabled()) crossHair->Pulse(kill);
}

void GpUiManager::ShowWaveBanner(int wave, int waves) {
  // Wave 2 of 3 reads "WAVE 2/3" and wave 3 of 3 "FINAL WAVE", while a battle of a single wave
  // reads "WAVE 1/1".
  if (waveText)
    waveText->text = wave >= waves && waves > 1
                         ? "FINAL WAVE"
                         : "WAVE " + std::to_string(wave) + "/" + std::to_string(waves);
  SetActive(waveBanner, true);
  // The earlier timer must go first, or it would hide the new banner too soon. A banner 1 second
  // after another stays until 3.5 seconds, not 2.5.
  StopRoutine(kHideWaveBanner);
  StartRoutine(kHideWaveBanner, HideAfter(waveBanner, 2.5f));
}

void GpUiManager::ShowHealthGain(float amount) {
  // The cast drops the fraction, so a gain of 24.9 reads "+24 HP".
  if (healthGainText) healthGainText->text = "+" + std::to_string(static_cast<int>(amount)) + " HP";
  SetActive(healthGain, true);
  StopRoutine(kHideHealthGain);
  StartRoutine(kHideHealthGain, HideAfter(healthGain, 2.5f));
}

void GpUiManager::SetCutSceneRunning(bool running) {
  if (running == cutSceneRunning_) return;
  cutSceneRunning_ = running;
  if (running) {
    StepAsideForCutScene();
    return;
  }
  // Only parts on the list come back, so whatever was already hidden before the cut scene stays
  // hidden.
  for (const Ref<GameObject>& o : hiddenForCutScene_) SetActive(o, true);
  hiddenForCutScene_.clear();
}

void GpUiManager::StepAsideForCutScene() {
  const Ref<GameObject> stay[] = {objectiveDialogue,   pauseDialogue,     levelCompleteDialogue,
                                  tutorialEndDialogue, levelFailDialogue, realLoading,
                                  dummyLoading,        warningDialogue};
  // Only direct children are compared with the list above, so a dialog nested in another panel
  // goes out with that panel. Inactive children are passed over, which lets this run again during
  // one cut scene without listing a part twice.
  for (const auto& child : gameObject()->children()) {
    GameObject* o = child.get();
    if (!o->activeSelf()) continue;
    bool keep = false;
    for (const Ref<GameObject>& s : stay) keep = keep || s.get() == o;
    if (keep) continue;
    o->SetActive(false);
    hiddenForCutScene_.emplace_back(o);
  }
}

void GpUiManager::ShowAfterCutScene(GameObject* part, bool show) {
  if (!part) return;
  if (!cutSceneRunning_) {
    part->SetActive(show);
    return;
  }
  // Any earlier request for this part is removed first, so the last call wins and the part is
  // listed at most once. Show followed by hide in one cut scene leaves it hidden at the end.
  std::erase_if(hiddenForCutScene_, [part](const Ref<GameObject>& o) { return o.get() == part; });
  part->SetActive(false);
  if (show) hiddenForCutScene_.emplace_back(part);
}

// The handle is taken by value because a coroutine keeps its own copy across the wait, where a
// reference could outlast what it refers to.
Routine GpUiManager::HideAfter(Ref<GameObject> shown, float seconds) {
  co_await WaitForSeconds(seconds);
  SetActive(shown, false);
}

// ------------------------------------------------------------------ control side

void GpUiManager::pickUpButtonPressed() {
  OnPickUpPressed();
  SetEntry(rescueControls, 0, false);
}

void GpUiManager::StartEnginePressed() {
  SetActive(engineStartButton, false);
  OnEngineStart();
  ShowControls();
}

void GpUiManager::ShowControls(GameObject* dialogueReference) {
  if (Sound()) Sound()->SetGp(true);
  if (dialogueReference) dialogueReference->SetActive(false);
  SetPaused(false);
  // The mode is read at the moment of the call, so isCarFlying must be up to date before the
  // controls are shown.
  SetActive(flyingControls, GameConstants::isCarFlying);
  SetActive(robotControls, !GameConstants::isCarFlying);
  // The robot's weapon and aim buttons step aside for the car's.
  if (!inPickingPosition) SetEntry(commonControls, 2, !GameConstants::isCarFlying);
  // This entry needs no pick-up check, because ManagePickUp hides only entries 0 to 2.
  SetEntry(commonControls, 4, !GameConstants::isCarFlying);
  SetEntry(commonControls, 6, true);
  SetActive(map, true);
  NameTransformation();
  // Controls handed back during a cut scene (its pause dialog closed) wait for its end too.
  if (cutSceneRunning_) StepAsideForCutScene();
}

void GpUiManager::HideControls() {
  SetPaused(true);
  if (Sound()) Sound()->SetGp(false);
  SetActive(flyingControls, false);
  SetActive(robotControls, false);
  SetEntry(commonControls, 6, false);
  SetActive(map, false);
}

void GpUiManager::ManagePickUp() {
  // While this is set, ShowControls leaves entry 2 alone. HasPickedUp clears it and brings entries
  // 0 to 2 back.
  inPickingPosition = true;
  // Let go of the stick first, as if the finger were lifted, then hide it.
  if (!commonControls.empty() && commonControls[0])
    if (auto* stick = commonControls[0]->GetComponentInChildren<VirtualJoystick>(true))
      stick->PointerUp();
  for (std::size_t i = 0; i < 3; ++i) SetEntry(commonControls, i, false);
  SetEntry(rescueControls, 0, true);
  if (joystickBase && joyStickPosition)
    joystickBase->transform().SetPosition(joyStickPosition->transform().position());
  DisableJoyStick();
  StopRobotFlying();
}

void GpUiManager::HasPickedUp() {
  inPickingPosition = false;
  for (std::size_t i = 0; i < 3; ++i) SetEntry(commonControls, i, true);
}

void GpUiManager::SetTransformationControls(bool show) {
  SetEntry(transformationControls, 0, show);
  // The caption is refreshed even when the button is being hidden, so it is right when next seen.
  NameTransformation();
}

void GpUiManager::NameTransformation() {
  if (transformationControls.empty() || !transformationControls[0]) return;
  // The caption names the form a press leads to, not the present one.
  if (auto* caption = transformationControls[0]->GetComponentInChildren<Text>(true))
    caption->text = GameConstants::isCarFlying ? "ROBOT" : "CAR";
}

void GpUiManager::fireButtonPressed(bool check) {
  PlayerIntentBuilder::ReportFireButton(check);
  if (!AccessibilityOptions::Stored().holdToToggleFire) {
    OnFirePressed(check);
    return;
  }
  if (!check) return;  // the release of a tap: the latch holds
  // The latch is read after the report above, which may have changed it. Listeners then hear the
  // state of the latch, not of the finger.
  shownLatch_ = PlayerIntentBuilder::FireLatched();
  ShowFireLatch();
  OnFirePressed(shownLatch_);
}

void GpUiManager::rocketFireButtonPressed() {
  PlayerIntentBuilder::ReportRocketButton();
  OnRocketFirePressed();
}

bool GpUiManager::fireLatched() const {
  return PlayerIntentBuilder::FireLatched();
}

void GpUiManager::ShowFireLatch() {
  // The button draws the trigger, whatever holds it: a latch keeps a warm tint, so the player
  // sees the guns are on; a key or pad button held shows as a finger's press would.
  if (!fireButton) return;
  const PlayerIntent& intent = PlayerIntent::Current();
  // The latch is tested first, so its tint wins when the trigger is held as well.
  fireButton->colors.normalColor = PlayerIntentBuilder::FireLatched()
                                       ? Color{1.f, 0.72f, 0.42f, 1.f}
                                   : intent.fire ? fireButton->colors.pressedColor
                                                 : Color::White();
}

Image* GpUiManager::RocketIndicator() const {
  if (!rocketLauncherButton) return nullptr;
  // The indicator is found by position: it must be the button's first child and carry an Image,
  // otherwise the button works without one.
  const auto& children = rocketLauncherButton->gameObject()->children();
  return children.empty() ? nullptr : children.front()->GetComponent<Image>();
}

void GpUiManager::setRocketLauncherButton(bool check) {
  if (!rocketLauncherButton) return;
  Image* indicator = RocketIndicator();
  // Compared before the new state is stored below. A change restarts the fill from empty, while a
  // repeated call with the same state hides the indicator and ends a fill in progress.
  if (rocketLauncherButton->interactable != check) {
    if (indicator) {
      indicator->gameObject()->SetActive(true);
      indicator->fillAmount = 0.f;
    }
    StopRoutine(kFillNow);
    StartRoutine(kFillNow, fillNow());
  } else {
    if (indicator) indicator->gameObject()->SetActive(false);
    StopRoutine(kFillNow);
  }
  rocketLauncherButton->interactable = check;
  if (check && Sound()) Sound()->playRocketSoundOnce = false;
}

Routine GpUiManager::fillNow() {
  // This second comes on top of the loop's own first wait, so the first tenth appears 2 seconds
  // after the start, the bar is full at 11 and it is hidden at 12.
  co_await WaitForSeconds(1);
  co_await startFilling(0.1f);
}

Routine GpUiManager::startFilling(float step) {
  for (;;) {
    co_await WaitForSeconds(1);
    // Checked after every wait, since the button may have become ready or gone in the meantime.
    if (!rocketLauncherButton || rocketLauncherButton->interactable) co_return;
    Image* indicator = RocketIndicator();
    if (!indicator) co_return;
    // Ten float steps of 0.1 need not add up to exactly 1, so a sum a hair short still counts as
    // full.
    if (indicator->fillAmount >= 1.f - 1e-4f) {
      indicator->fillAmount = 1.f;
      indicator->gameObject()->SetActive(false);
      co_return;
    }
    indicator->fillAmount += step;
  }
}

}  // namespace mc
