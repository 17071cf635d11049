#include "game/combat/LauncherMechanics_Handler.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/combat/WeaponLayers.h"
#include "game/services/SoundManager.h"
#include "game/state/PlayerIntent.h"

namespace mc {

namespace {
constexpr RoutineId kReArm{"ReArm"};
constexpr RoutineId kFire{"Fire"};
}  // namespace

void LauncherMechanics_Handler::Awake() {
  IgnoreWeaponLayerPairs();
}

void LauncherMechanics_Handler::OnEnable() {
  // The launcher was put away (the robot in the car) while re-arming: its timer went with it,
  // so it picks up where it was, and a re-arm that fell due meanwhile comes at once.
  if (reArmAt_ < 0.0) return;
  StartRoutine(kReArm, ReArm(static_cast<float>(std::max(0.0, reArmAt_ - Time::time))));
}

void LauncherMechanics_Handler::FixedUpdate() {
  if (PlayerIntent::Current().stepPresses.rocket) rocketLauncher_Clicked();
}

void LauncherMechanics_Handler::rocketLauncher_Clicked() {
  SetRocketButton(false);
  reArmAt_ = Time::time + kReArmSeconds;
  StartRoutine(kReArm, ReArm(kReArmSeconds));
  StartRoutine(kFire, Fire());
}

Routine LauncherMechanics_Handler::ReArm(float wait) {
  const double due = Time::time + wait;
  co_await WaitForSeconds(wait);
  // A later press has a later timer of its own; the last one to fall due clears the wait.
  if (reArmAt_ <= due + 1e-6) reArmAt_ = -1.0;
  SetRocketButton(true);
}

Routine LauncherMechanics_Handler::Fire() {
  if (SoundManager::instance) SoundManager::instance->SetRocketFiredSound(true);
  co_await WaitForSeconds(0);
  if (!rocket || !rocketSpawn_Point) co_return;
  const Vector3 at = rocketSpawn_Point->transform().position();
  // The rocket leaves with the template's own rotation; it turns to its target as it flies.
  lastRocket_ = Instantiate(rocket, at, Quaternion{1, 0, 0, 0});
  ++launches_;
}

}  // namespace mc
