/*
 * Gives a bot its view of the level and the names of the HUD controls to press. The closures hold
 * no state: each call finds the running level again, so a body or health reading is either current
 * or empty. The body comes from the car or the robot, whichever the manager says is being played,
 * reduced to the same BotBody fields so the caller need not care which it was.
 */
#include "game/bot/GameBotSenses.h"

#include "engine/core/GameObject.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GpUiManager.h"
#include "game/hero/HeroCtrl.h"
#include "game/state/GameConstants.h"
#include "game/vehicles/FlyingBusScript.h"

namespace mc {

namespace {

// Null when the object or its component is absent, or the component is disabled; the body and
// health closures turn that into an empty reading.
GamePlayManager* RunningLevel() {
  GameObject* o = GameObject::Find("GamePlayManager");
  auto* g = o ? o->GetComponent<GamePlayManager>() : nullptr;
  return g && g->isActiveAndEnabled() ? g : nullptr;
}

std::optional<BotBody> CarBody(GamePlayManager& g) {
  GameObject* car = g.flyingCar.get();
  if (!car || !car->activeInHierarchy()) return std::nullopt;  // still turning into it
  BotBody b;
  b.mode = BotBody::Mode::Car;
  b.object = car;
  b.position = car->transform().position();
  b.yaw = car->transform().eulerAngles().y;
  b.viewForward = car->transform().forward();
  if (Rigidbody* body = g.flyingCarRigidbody.get()) b.velocity = body->velocity();
  auto* wheels = car->GetComponent<RaycastVehicle>();
  // Without an enabled RaycastVehicle no wheel can report ground, so the car counts as airborne.
  b.airborne = !(wheels && wheels->isActiveAndEnabled() && wheels->anyWheelGrounded());
  FlyingBusScript* flight = g.flyingCarHandler.get();
  // The car may be in place yet not steerable; it answers only while its flight script is enabled.
  b.answers = flight && flight->isActiveAndEnabled();
  return b;
}

std::optional<BotBody> RobotBody(GamePlayManager& g) {
  GameObject* robot = g.robot();
  HeroCtrl* hero = g.playerController.get();
  if (!robot || !robot->activeInHierarchy() || !hero) return std::nullopt;
  BotBody b;
  b.mode = hero->PlayerState() ? BotBody::Mode::Flying : BotBody::Mode::Walking;
  b.airborne = !hero->Grounded();
  b.answers = hero->isActiveAndEnabled();
  b.object = robot;
  b.position = robot->transform().position();
  b.yaw = robot->transform().eulerAngles().y;
  if (Rigidbody* body = hero->body()) b.velocity = body->velocity();
  GameObject* cam = g.playerCam.get();
  // The camera pitches apart from the robot, so its direction is preferred; the robot's own
  // forward stands in when there is no camera.
  b.viewForward = cam ? cam->transform().forward() : robot->transform().forward();
  return b;
}

}  // namespace

BotSenses GameBotSenses() {
  BotSenses s;
  s.body = []() -> std::optional<BotBody> {
    GamePlayManager* g = RunningLevel();
    if (!g) return std::nullopt;
    return g->inCarMode() ? CarBody(*g) : RobotBody(*g);
  };
  s.health = []() -> std::optional<float> {
    GamePlayManager* g = RunningLevel();
    GpUiManager* hud = g ? g->gpUiManager.get() : nullptr;
    Image* bar = hud ? hud->healthBarFiller.get() : nullptr;
    // A hidden bar gives no reading, so its leftover fill is not mistaken for health.
    if (!bar || !bar->gameObject()->activeInHierarchy()) return std::nullopt;
    return bar->fillAmount;
  };
  // The HUD's fly button, or a tutorial's while it stands in for it.
  s.controls.fly = {"flyButtonPressed", "FlyButtonClicked", "FlyPressed"};
  // Reads static flags, so it works even when no level is running.
  s.levelOver = [] { return GameConstants::levelComplete || GameConstants::levelFailed; };
  s.controls.fire = "fireButtonPressed";
  s.controls.autoAim = "AutoAimPressed";
  s.controls.rocket = "rocketFireButtonPressed";
  s.controls.carForward = "FlyCarForwardPressed";
  s.controls.carBackward = "FlyCarBackwardPressed";
  s.controls.carLeft = "FlyCarLeftPressed";
  s.controls.carRight = "FlyCarRightPressed";
  s.controls.carLift = "FlyLiftValueChanged";
  return s;
}

}  // namespace mc
