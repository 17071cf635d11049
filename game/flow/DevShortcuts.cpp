/*
 * Polls three function keys each frame and calls the level's hub or the flying car's two
 * controllers directly, but only while the flag is on and the hub is set.
 */
#include "game/flow/DevShortcuts.h"

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GpUiManager.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/vehicles/FlyingBusScript.h"
#include "game/vehicles/FlyingBusScript_New.h"

namespace mc {

void DevShortcuts::Update() {
  if (!enabled || !gameplay) return;
  if (Input::GetKeyDown(Key::F9)) gameplay->LevelCompleteHandler();
  if (Input::GetKeyDown(Key::F10) && gameplay->playerControllerExtension)
    gameplay->playerControllerExtension->ApplyDamage(
        gameplay->playerControllerExtension->totalHealth * 10.f);
  if (Input::GetKeyDown(Key::F8)) SwapCarFlight();
}

void DevShortcuts::SwapCarFlight() {
  GameObject* car = gameplay->flyingCar.get();
  if (!car || !gameplay->inCarMode() || !gameplay->gpUiManager) return;
  auto* simple = car->GetComponent<FlyingBusScript_New>();
  auto* flight = car->GetComponent<FlyingBusScript>();
  Transform* touch = gameplay->gpUiManager->transform().Find("TouchFlightControls");
  // All three parts are required before any is switched, so a swap cannot stop halfway with both
  // controllers on or both off.
  if (!simple || !flight || !touch) return;
  // The simple controller's present state picks the direction: if it is off it goes on, and the
  // other one goes off with its HUD controls.
  const bool on = !simple->enabled();
  simple->SetEnabled(on);
  flight->SetEnabled(!on);
  // The simple flight pushes a free body; the hold of the flight controller lets go.
  if (on)
    if (auto* body = car->GetComponent<Rigidbody>()) body->SetIsKinematic(false);
  touch->gameObject()->SetActive(on);
  SetActive(gameplay->gpUiManager->flyingControls, !on);
}

}  // namespace mc
