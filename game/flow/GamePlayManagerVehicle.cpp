// The coordinator's side of the flying car: the switch between robot and car, the car's HUD
// buttons, levels that start in the car, and the flying-car level's tutorial and course.
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Minimap.h"
#include "engine/ui/Slider.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GpUiManager.h"
#include "game/services/SoundManager.h"
#include "game/vehicles/FlyingBusScript.h"

namespace mc {

namespace {
constexpr RoutineId kActivateRobot{"ActivateRobot"};
constexpr RoutineId kActivateAirPlane{"ActivateAirPlane"};
}  // namespace

void GamePlayManager::FollowOnMinimap(GameObject* followed) {
  if (!minimap) return;
  if (Value >= static_cast<int>(minimap->followedObjects.size()))
    minimap->followedObjects.resize(Value + 1);
  minimap->followedObjects[Value] = followed;
}

// The brake holds the body still; the car's own hand brake locks its rear wheels with it.
void GamePlayManager::ApplyHandBrake() {
  if (flyingCarRigidbody) flyingCarRigidbody->SetIsKinematic(isHandBreakPressed);
  if (flyingCar)
    if (auto* vehicle = flyingCar->GetComponent<RaycastVehicle>())
      vehicle->handBrake = isHandBreakPressed;
}

void GamePlayManager::OnSwitchCarMode() {
  // One transformation at a time: a second press while one runs would leave both forms out.
  if (carSwitch_.transforming()) return;
  isHandBreakPressed = false;
  ApplyHandBrake();
  const bool wasInCar = carSwitch_.Press() == RobotCarSwitch::Form::ToRobot;
  GameObject* r = robot();
  // The way back shows again only when the robot stands (or the car lands).
  if (gpUiManager) gpUiManager->SetTransformationControls(false);
  if (wasInCar) {
    if (planeToRobot && planeObject)
      planeToRobot->transform().SetPositionAndRotation(planeObject->transform().position(),
                                                       planeObject->transform().rotation());
    if (r && posOfRobot) {
      r->transform().SetPositionAndRotation(posOfRobot->transform().position(),
                                            posOfRobot->transform().rotation());
      // The robot comes out standing, not with the speed it had when it went in.
      if (auto* body = r->GetComponent<Rigidbody>()) body->SetVelocity(Vector3{0.f});
    }
    SetActive(planeToRobot, true);
    SetActive(planeObject, false);
    SetActive(planeCamera, false);
    if (gpUiManager) gpUiManager->HideControls();
    StartRoutine(kActivateRobot, ActivateRobot());
  } else {
    if (robotToPlane && r)
      robotToPlane->transform().SetPositionAndRotation(r->transform().position(),
                                                       r->transform().rotation());
    if (planeObject && posOfAirPlane)
      planeObject->transform().SetPositionAndRotation(posOfAirPlane->transform().position(),
                                                      posOfAirPlane->transform().rotation());
    SetActive(robotToPlane, true);
    if (r) r->SetActive(false);
    SetActive(playerCam, false);
    if (gpUiManager) gpUiManager->HideControls();
    StartRoutine(kActivateAirPlane, ActivateAirPlane());
    if (flyingCarHandler) {
      flyingCarHandler->SetEnabled(true);
      flyingCarHandler->ResetAllValues();
    }
    // The car hangs still until the lift slider is moved.
    if (flyingCarRigidbody) flyingCarRigidbody->SetIsKinematic(true);
  }
  if (SoundManager::instance) SoundManager::instance->PlayTransformationSound();
}

Routine GamePlayManager::ActivateAirPlane() {
  co_await WaitForSeconds(timeToTransformToAirPlane);
  SetActive(planeCamera, true);
  SetActive(planeObject, true);
  FollowOnMinimap(planeObject.get());
  SetActive(robotToPlane, false);
  carSwitch_.Finish();
  if (gpUiManager) gpUiManager->ShowControls();
}

Routine GamePlayManager::ActivateRobot() {
  co_await WaitForSeconds(timeToTransformToRobot);
  GameObject* r = robot();
  if (r) r->SetActive(true);
  SetActive(playerCam, true);
  FollowOnMinimap(r);
  SetActive(planeToRobot, false);
  carSwitch_.Finish();
  if (gpUiManager) gpUiManager->SetTransformationControls(true);
  if (gpUiManager) gpUiManager->ShowControls();
}

void GamePlayManager::StartInCar(GameObject* marker) {
  carSwitch_.StartInCar();
  if (GameObject* r = robot()) r->SetActive(false);
  SetActive(playerCam, false);
  if (planeObject && marker)
    planeObject->transform().SetPositionAndRotation(marker->transform().position(),
                                                    marker->transform().rotation());
  SetActive(planeCamera, true);
  SetActive(planeObject, true);
  FollowOnMinimap(planeObject.get());
  if (flyingCarHandler) {
    flyingCarHandler->SetEnabled(true);
    flyingCarHandler->ResetAllValues();
  }
  // On the ground, ready to drive once the engine runs.
  if (flyingCarRigidbody) flyingCarRigidbody->SetIsKinematic(false);
  if (gpUiManager) gpUiManager->ShowControls();
}

void GamePlayManager::ToggleCarLift() {
  Slider* lift = flyingCarHandler ? flyingCarHandler->liftControls.get() : nullptr;
  if (!lift) return;
  const bool climbing = !flyingCarHandler->isNeutral && flyingCarHandler->isUp;
  lift->SetValue(climbing ? 0.2f : 0.85f);
}

void GamePlayManager::OnRespawnCar() {
  if (!flyingCar) return;
  Transform& t = flyingCar->transform();
  Vector3 up = t.position() + Vector3{0.f, 5.f, 0.f};
  Quaternion upright = math::Euler(0.f, t.eulerAngles().y, 0.f);
  if (flyingCarRigidbody) {
    flyingCarRigidbody->SetPosition(up);
    flyingCarRigidbody->SetRotation(upright);
    // Put back, not thrown: whatever spin and speed it had are gone.
    flyingCarRigidbody->SetVelocity(Vector3{0.f});
    flyingCarRigidbody->SetAngularVelocity(Vector3{0.f});
  } else {
    t.SetPositionAndRotation(up, upright);
  }
}

void GamePlayManager::OnHandBreak() {
  isHandBreakPressed = !isHandBreakPressed;
  ApplyHandBrake();
  if (gpUiManager) gpUiManager->SwitchHandBrakeSprites(isHandBreakPressed);
}

void GamePlayManager::OnEngineStart() {
  if (!flyingCar) return;
  if (auto* vehicle = flyingCar->GetComponent<RaycastVehicle>()) vehicle->SetEnabled(true);
}

void GamePlayManager::OnLiftValueChange(Slider* pSlider) {
  if (flyingCarHandler) flyingCarHandler->OnLiftValueChange(pSlider);
}

void GamePlayManager::OnFlyCarForward(bool check) {
  if (flyingCarHandler) flyingCarHandler->isForward = check;
}
void GamePlayManager::OnFlyCarBackward(bool check) {
  if (flyingCarHandler) flyingCarHandler->isBackward = check;
}
void GamePlayManager::OnFlyCarLeft(bool check) {
  if (flyingCarHandler) flyingCarHandler->isLeft = check;
}
void GamePlayManager::OnFlyCarRight(bool check) {
  if (flyingCarHandler) flyingCarHandler->isRight = check;
}

void GamePlayManager::OnFlyButtonHandle(bool check) {
  if (gpUiManager) gpUiManager->SetTransformationControls(check);
}

void GamePlayManager::FlyModeOff() {
  // The screen is black: the car stops where it is before it is put at the course's start.
  if (flyingCarRigidbody) {
    flyingCarRigidbody->SetVelocity(Vector3{0.f});
    flyingCarRigidbody->SetAngularVelocity(Vector3{0.f});
  }
}

void GamePlayManager::AllCheckPointsPassed() {
  Invoke("LevelCompleteHandler", 1.f, [this] { LevelCompleteHandler(); });
}

}  // namespace mc
