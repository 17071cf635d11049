/*
 * Runs the tutorial as a chain of coroutines, with gaps in which it waits for the player. Start
 * runs the opening fade and then shows the joystick; JoyStickTutorialEnd starts the second fade
 * and the touch pad lesson, which ends by showing the fly button. The first click starts the fly
 * lesson, and FinalPointReached brings the button back for the click that ends the level. isFlying
 * tells the two clicks apart.
 */
#include "game/tutorials/TutorialHandler.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/services/BlackFade.h"
#include "game/services/SoundManager.h"

namespace mc {

namespace {
constexpr RoutineId kOpening{"Opening"};
constexpr RoutineId kAfterFirstTarget{"AfterFirstTarget"};
constexpr RoutineId kFlyLesson{"FlyLesson"};
constexpr RoutineId kFinish{"Finish"};
}  // namespace

void TutorialHandler::Start() {
  if (SoundManager::instance) SoundManager::instance->SetGp(true);
  StartRoutine(kOpening, Opening());
}

Routine TutorialHandler::Opening() {
  co_await FadeAndReset();
  JoyStickTutorial(true);
}

void TutorialHandler::ShowLine(std::size_t line) {
  // An index past the end clears the field, so a scene with too few lines shows an empty text
  // instead of reading out of range.
  if (tutorialTextField)
    tutorialTextField->text = line < tutorialTexts.size() ? tutorialTexts[line] : std::string();
}

void TutorialHandler::JoyStickTutorial(bool check) {
  SetActive(tutorialHeading, check);
  SetActive(joyStickButton, check);
  ShowLine(0);
}

void TutorialHandler::ResetPosition() {
  if (myPlayer && StartPosition)
    myPlayer->transform().SetPositionAndRotation(StartPosition->transform().position(),
                                                 StartPosition->transform().rotation());
}

void TutorialHandler::ReleaseJoystick() {
  if (!joyStickButton) return;
  // Both callers hide the joystick before this runs, so the search has to find the stick under an
  // inactive object too.
  if (auto* stick = joyStickButton->GetComponentInChildren<VirtualJoystick>(true))
    stick->PointerUp();
}

void TutorialHandler::ShowTouchDetails(bool show) {
  for (const Ref<GameObject>& hint : touchDetails) SetActive(hint, show);
}

// The screen goes black, the robot is put back at the start while nothing shows, and the
// screen clears again.
Routine TutorialHandler::FadeAndReset() {
  if (blackImage) blackImage->gameObject()->SetActive(true);
  temp.a = 0.f;
  if (blackImage) blackImage->color = temp;
  co_await WaitForSeconds(0.5f);

  // temp carries the alpha through both loops. At 0.1 a step it passes 0.9 after nine or ten
  // steps, about half a second with a delay of 0.05; a step of 0 would never end the loop.
  while (temp.a <= 0.9f) {
    StepFade(blackImage, temp, fadeAmount);
    co_await WaitForSeconds(fadeDelay);
  }
  co_await WaitForSeconds(0.5f);
  ResetPosition();
  co_await WaitForSeconds(0.5f);

  while (temp.a >= 0.01f) {
    StepFade(blackImage, temp, -fadeAmount);
    co_await WaitForSeconds(fadeDelay);
  }
  if (blackImage) blackImage->gameObject()->SetActive(false);
}

void TutorialHandler::JoyStickTutorialEnd() {
  SetActive(playerPoint, false);
  JoyStickTutorial(false);
  ReleaseJoystick();
  DisableJoyStick();
  StartRoutine(kAfterFirstTarget, AfterFirstTarget());
}

Routine TutorialHandler::AfterFirstTarget() {
  co_await FadeAndReset();
  co_await TouchPadLesson();
}

Routine TutorialHandler::TouchPadLesson() {
  SetActive(tutorialHeading, true);
  ShowLine(1);
  ShowTouchDetails(true);
  co_await WaitForSeconds(6);
  ShowTouchDetails(false);
  ShowLine(2);
  SetActive(FlyButton, true);
}

void TutorialHandler::FlyButtonClicked() {
  if (!isFlying) {
    SetActive(FlyButton, false);
    isFlying = true;
    ShowLine(3);
    if (!touchDetails.empty()) SetActive(touchDetails[0], true);
    SetActive(pointerToFly, true);
    StartRoutine(kFlyLesson, FlyLesson());
    return;
  }
  SetActive(FlyButton, false);
  SetActive(tutorialHeading, false);
  StartRoutine(kFinish, Finish());
}

Routine TutorialHandler::FlyLesson() {
  co_await WaitForSeconds(6);
  ShowLine(4);
  SetActive(pointerToFly, false);
  SetActive(joyStickButton, true);
  co_await WaitForSeconds(6);
  ShowLine(5);
  SetActive(mapData, true);
  SetActive(secondPosition, true);
}

void TutorialHandler::FinalPointReached() {
  SetActive(mapData, false);
  SetActive(secondPosition, false);
  JoyStickTutorial(false);
  ReleaseJoystick();
  DisableJoyStick();
  SetActive(tutorialHeading, true);
  ShowLine(6);
  SetActive(FlyButton, true);
}

Routine TutorialHandler::Finish() {
  co_await WaitForSeconds(4);
  LevelCompleteHandler();
  co_await WaitForSeconds(1);
  gameObject()->SetActive(false);
}

}  // namespace mc
