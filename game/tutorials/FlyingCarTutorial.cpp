/*
 * Runs the lesson as three routines joined by the player's presses: Opening and RespawnStep each
 * end by showing a button, and its press handler hides that button and starts the next routine.
 * FadeIn and FadeOut share the colour temp, so a fade out carries on from the alpha the fade in
 * reached. SteeringLesson raises FlyModeOff under the black screen and ShowLevelObjective after it
 * clears.
 */
#include "game/tutorials/FlyingCarTutorial.h"

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "game/services/BlackFade.h"
#include "game/services/SoundManager.h"
#include "game/vehicles/FlyingBusScript.h"

namespace mc {

namespace {
constexpr RoutineId kOpening{"Opening"};
constexpr RoutineId kRespawnStep{"RespawnStep"};
constexpr RoutineId kSteeringLesson{"SteeringLesson"};

void ShowAll(const std::vector<Ref<GameObject>>& list, bool on) {
  for (auto& o : list) SetActive(o, on);
}
void ShowEntry(const std::vector<Ref<GameObject>>& list, std::size_t i, bool on) {
  // A list shorter than the lesson expects just skips the entry.
  if (i < list.size()) SetActive(list[i], on);
}
}  // namespace

// The button's object stays active, so callers set interactable themselves to stop or allow
// presses.
void FlyingCarTutorial::ShowButtonImage(Button* button, bool shown) {
  if (!button) return;
  if (Image* image = button->graphic()) image->SetEnabled(shown);
  for (Text* caption : button->gameObject()->GetComponentsInChildren<Text>(true))
    caption->SetEnabled(shown);
}

void FlyingCarTutorial::Start() {
  // Held back until SteeringLesson restores it; the lesson's own flyButton stands in meanwhile.
  if (realFlyButton) {
    realFlyButton->interactable = false;
    ShowButtonImage(realFlyButton.get(), false);
  }
  if (SoundManager::instance) SoundManager::instance->SetGp(true);
  StartRoutine(kOpening, Opening());
}

void FlyingCarTutorial::Line(std::size_t index) {
  if (index < tutorialTexts.size()) SetText(tutorialTexts[index]);
}

void FlyingCarTutorial::SetText(const std::string& text) {
  if (tutorialTextField) tutorialTextField->text = text;
}

void FlyingCarTutorial::SetCarBodyKinematic(bool kinematic) {
  if (!carObj) return;
  if (auto* body = carObj->GetComponent<Rigidbody>()) body->SetIsKinematic(kinematic);
}

// Turns the car through its body where it has one, so that physics and the transform agree;
// without a model object the car keeps its heading.
void FlyingCarTutorial::TurnCar(const GameObject* like) {
  if (!carObj || !like) return;
  if (auto* body = carObj->GetComponent<Rigidbody>())
    body->SetRotation(like->transform().rotation());
  else
    carObj->transform().SetRotation(like->transform().rotation());
}

Routine FlyingCarTutorial::FadeIn(float firstWait) {
  if (!blackImage) co_return;
  // Cleared before the object is activated, so the image does not flash up in the last fade's
  // colour.
  temp.a = 0.f;
  blackImage->color = temp;
  blackImage->gameObject()->SetActive(true);
  if (firstWait > 0.f) co_await WaitForSeconds(firstWait);
  // The loop ends only when alpha reaches 1, so fadeAmount must be above zero; at 0.1 a step and
  // 0.05 s a wait, that is about ten steps in half a second.
  while (temp.a < 1.f) {
    StepFade(blackImage, temp, fadeAmount);
    co_await WaitForSeconds(fadeDelay);
  }
}

Routine FlyingCarTutorial::FadeOut() {
  if (!blackImage) co_return;
  // Stops just short of zero because repeated float subtraction may leave a tiny remainder.
  while (temp.a >= 0.01f) {
    StepFade(blackImage, temp, -fadeAmount);
    co_await WaitForSeconds(fadeDelay);
  }
  blackImage->gameObject()->SetActive(false);
}

Routine FlyingCarTutorial::Opening() {
  co_await WaitForSeconds(0.25f);
  co_await FadeIn(0.5f);
  // Done while the screen is black, so the player does not see the car snap round.
  TurnCar(startPosition2.get());
  co_await WaitForSeconds(2.f);
  co_await FadeOut();

  SetActive(tutorialHeading, true);
  Line(0);
  // With four entries, 0 and 3 show for these 20 seconds, then the calls after the wait swap them
  // for 1 and 2.
  ShowAll(VehicleDriveControls, true);
  ShowEntry(VehicleDriveControls, 1, false);
  ShowEntry(VehicleDriveControls, 2, false);
  co_await WaitForSeconds(20.f);

  ShowAll(VehicleDriveControls, false);
  ShowEntry(VehicleDriveControls, 1, true);
  ShowEntry(VehicleDriveControls, 2, true);
  SetCarBodyKinematic(true);
  Line(1);
  SetActive(respawnButton, true);
  SetCarBodyKinematic(false);
}

void FlyingCarTutorial::RespawnPressed() {
  SetActive(respawnButton, false);
  SetText(" ");
  StartRoutine(kRespawnStep, RespawnStep());
}

Routine FlyingCarTutorial::RespawnStep() {
  co_await WaitForSeconds(2.f);
  SetCarBodyKinematic(false);
  Line(2);
  SetActive(flyButton, true);
}

void FlyingCarTutorial::FlyPressed() {
  SetActive(flyButton, false);
  SetText(" ");
  StartRoutine(kSteeringLesson, SteeringLesson());
}

Routine FlyingCarTutorial::SteeringLesson() {
  co_await WaitForSeconds(4.f);
  Line(3);
  ShowAll(handlerFly, false);
  ShowEntry(handlerFly, 0, true);
  ShowEntry(handlerFly, 1, true);
  SetActive(pointerToFly, true);
  co_await WaitForSeconds(6.f);

  SetActive(pointerToFly, false);
  Line(4);
  ShowAll(flyDirection, true);
  co_await WaitForSeconds(10.f);

  ShowAll(flyDirection, false);
  SetActive(tutorialHeading, false);
  ShowAll(handlerFly, true);
  ShowEntry(handlerFly, 0, false);
  // The slider and the flight script each hold a lift value, so both go back to zero; otherwise
  // the practice setting would carry over to the course.
  if (handlerFly.size() > 1 && handlerFly[1])
    if (auto* lift = handlerFly[1]->GetComponentInChildren<Slider>(true)) lift->SetValue(0.f);
  if (carObj)
    if (auto* flight = carObj->GetComponent<FlyingBusScript>()) flight->liftValue = 0.f;
  if (realFlyButton) {
    realFlyButton->interactable = true;
    ShowButtonImage(realFlyButton.get(), true);
  }

  co_await FadeIn(0.f);
  // Raised before the car is moved, while the black image still covers the change.
  FlyModeOff();
  co_await WaitForSeconds(2.f);
  if (carObj && startPosition) {
    if (auto* body = carObj->GetComponent<Rigidbody>())
      body->SetPosition(startPosition->transform().position());
    else
      carObj->transform().SetPosition(startPosition->transform().position());
  }
  co_await WaitForSeconds(1.f);
  TurnCar(startPosition.get());
  co_await FadeOut();
  ShowLevelObjective();
  co_await WaitForSeconds(2.f);
  SetActive(checkPointBar, true);
  SetActive(firstCheckPoint, true);
}

}  // namespace mc
