#include "game/missions/TriosLevelHandler.h"

#include "engine/anim/Animation.h"
#include "engine/motion/PathMover.h"
#include "engine/ui/Image.h"
#include "game/services/BlackFade.h"
#include "game/services/SoundManager.h"
#include "game/state/GameConstants.h"

namespace mc {

namespace {
constexpr RoutineId kCutScene{"CutScene"};
constexpr RoutineId kFade{"Fade"};

// The criminals' cut-scene music, chosen by level.
void CutSceneMusic(bool on) {
  // The level is read afresh on each call, so switching off reaches the track that was switched on
  // only while currentLevel stays the same.
  SoundManager* sound = SoundManager::instance;
  if (!sound) return;
  switch (GameConstants::currentLevel) {
    case 3:
    case 11:
      sound->SetCutScene6(on);
      break;
    case 5:
      sound->SetCutScene8(on);
      break;
    case 7:
    case 8:
      sound->SetCutScene7(on);
      break;
    default:
      sound->SetCutScene9(on);
      break;
  }
}

GameObject* Child(const Ref<GameObject>& parent, std::size_t index) {
  if (!parent || index >= parent->children().size()) return nullptr;
  return parent->children()[index].get();
}

void PlayClip(GameObject* actor, const char* clip) {
  if (auto* player = actor ? actor->GetComponent<Animation>() : nullptr) player->Play(clip);
}
}  // namespace

void TriosLevelHandler::OnEnable() {
  StartRoutine(kCutScene, CutScene());
}

Routine TriosLevelHandler::CutScene() {
  CutSceneMusic(true);
  SetActive(realCriminals, false);
  SetActive(dummyCriminals, true);
  SetActive(cutSceneCam, true);
  // The three waits add up to delayTime: with 5, the shot comes at 2.5 s, the run at 3.5 s and the
  // end at 5 s.
  co_await WaitForSeconds(delayTime - 2.5f);

  PlayClip(Child(dummyCivilians, 0), "GotShot");
  co_await WaitForSeconds(1);

  for (std::size_t i = 0; i < 2; ++i) {
    GameObject* criminal = Child(dummyCriminals, i);
    if (!criminal) continue;
    if (auto* mover = criminal->GetComponent<PathMover>()) mover->StartMove();
    PlayClip(criminal, "run");
  }
  co_await WaitForSeconds(1.5f);

  SetActive(cutSceneCam, false);
  SetActive(dummyCriminals, false);
  SetActive(dummyCivilians, false);
  SetActive(pickingPosition1, true);
  SetActive(realCivilian, true);
  CutSceneMusic(false);
  ShowLevelObjective();
}

void TriosLevelHandler::ShowCriminals() {
  // Starting the routine does not wait for it, so the two objects below appear as the fade begins,
  // not once the screen is black.
  StartRoutine(kFade, Fade());
  SetActive(realCivilian2, true);
  SetActive(realCriminals, true);
}

Routine TriosLevelHandler::Fade() {
  if (blackImage) blackImage->gameObject()->SetActive(true);
  // Only alpha is reset, because the last fade leaves its remainder in `temp`; red, green and blue
  // stay as set.
  temp.a = 0.f;
  if (blackImage) blackImage->color = temp;
  co_await WaitForSeconds(0.5f);

  // StepFade has to move temp.a for either loop to end; at 0.05 a step, black takes about nineteen
  // steps, roughly one second.
  while (temp.a <= 0.9f) {
    StepFade(blackImage, temp, fadeAmount);
    co_await WaitForSeconds(fadeDelay);
  }
  // Sent while the screen is nearly black, so the change is covered. The pick-up point is passed
  // on here, but its volume is switched on separately by ShowPickingPosition.
  OnExitPickingPosition();
  SetPickUpPosition(pickingPosition2.get());
  co_await WaitForSeconds(1);

  while (temp.a >= 0.01f) {
    StepFade(blackImage, temp, -fadeAmount);
    co_await WaitForSeconds(fadeDelay);
  }
  if (blackImage) blackImage->gameObject()->SetActive(false);
}

void TriosLevelHandler::ShowPickingPosition() {
  SetActive(pickingPosition2, true);
}

}  // namespace mc
