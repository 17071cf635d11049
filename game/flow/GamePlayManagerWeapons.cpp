// The coordinator's side of the weapons and the robot battles: the HUD's fire, auto-aim and
// rocket buttons go to the played robot's guns and launcher; the guns' and rockets' reports
// become damage on the enemies; the battles' waves, their end and their meteors.
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/battles/RobotBattleHandler.h"
#include "game/combat/EnemyDamage.h"
#include "game/combat/HomingMissile_Launcher.h"
#include "game/combat/LauncherMechanics_Handler.h"
#include "game/combat/MeteorSwarm.h"
#include "game/combat/MiniGun_FireScript_Handler.h"
#include "game/combat/NPCRegistry.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GpUiManager.h"
#include "game/hero/HeroCamera.h"

namespace mc {

namespace {
// A minigun report takes a whole number of hit points from 3 to 7; a rocket's strike 2000.
constexpr int kLeastBulletDamage = 3;
constexpr int kBulletDamageBound = 8;
constexpr float kRocketDamage = 2000.f;

template <class Fn>
void Wire(GamePlayManager* self, Fn&& apply) {
  using G = GamePlayManager;
  using Gun = MiniGun_FireScript_Handler;
  apply(GpUiManager::OnFirePressed, GpUiManager::FirePressed(self, &G::OnFirePressed));
  apply(GpUiManager::OnAutoAim, GpUiManager::AutoAim(self, &G::OnAutoAim));
  apply(GpUiManager::OnRocketFirePressed,
        GpUiManager::RocketFirePressed(self, &G::OnRocketFirePressed));
  apply(LauncherMechanics_Handler::SetRocketButton,
        LauncherMechanics_Handler::SetRocketFireButton(self, &G::SetRocketButton));
  apply(Gun::GunBulletsFired, Gun::BulletsFired(self, &G::GunBulletsFired));
  apply(Gun::SetYAxis, Gun::ChangeYAxis(self, &G::SetYAxis));
  apply(Gun::ShowWarningMessage, Gun::ShowWarning(self, &G::ShowWarningMessage));
  apply(HomingMissile_Launcher::RocketFired,
        HomingMissile_Launcher::RocketLauncherFired(self, &G::RocketFired));
  apply(RobotBattleHandler::SetEnemiesToKill,
        RobotBattleHandler::EnemiesCount(self, &G::SetEnemiesToKill));
  apply(RobotBattleHandler::ShowLevelObjective,
        RobotBattleHandler::ShowObjective(self, &G::ShowLevelObjective));
  apply(RobotBattleHandler::WaveStarted, RobotBattleHandler::WaveStart(self, &G::WaveStarted));
  apply(RobotBattleHandler::BattleWon, RobotBattleHandler::BattleOver(self, &G::BattleWon));
  apply(RobotBattleHandler::CutSceneRunning,
        RobotBattleHandler::CutSceneState(self, &G::BattleCutScene));
  apply(MeteorSwarm::MeteorStrike, MeteorSwarm::MeteorHit(self, &G::MeteorStrike));
}

template <class T>
T* Entry(const std::vector<Ref<T>>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index].get() : nullptr;
}

EnemyDamage* HealthOf(GameObject* enemy) {
  return enemy ? enemy->GetComponentInParent<EnemyDamage>() : nullptr;
}
}  // namespace

void GamePlayManager::SubscribeWeapons() {
  Wire(this, [](auto& event, auto delegate) { event += delegate; });
}

void GamePlayManager::UnsubscribeWeapons() {
  Wire(this, [](auto& event, auto delegate) { event -= delegate; });
}

MiniGun_FireScript_Handler* GamePlayManager::gun(int which) const {
  return Entry(which == 0 ? miniGunFireHandler : miniGunFireHandler2, Value);
}

LauncherMechanics_Handler* GamePlayManager::launcher() const {
  return Entry(rocketLauncherHandler, Value);
}

// ------------------------------------------------------------------ HUD buttons

void GamePlayManager::OnFirePressed(bool check) {
  // The guns follow the player's intent themselves; the enemies hear the button held as well as
  // the shots.
  if (NPCRegistry* enemies = NPCRegistry::Find()) enemies->OnFirePressed(check);
}

void GamePlayManager::OnAutoAim() {
  // Both guns try, one after the other; the view swings round behind the robot to what it
  // turned to.
  bool aimed = false;
  for (int i : {0, 1})
    if (MiniGun_FireScript_Handler* g = gun(i)) {
      g->AutoAimPressed();
      aimed = aimed || g->aimed();
    }
  if (aimed && playerCamera) playerCamera->SwingBehindHero();
}

void GamePlayManager::OnRocketFirePressed() {
  // The launcher takes the press from the player's intent at the next physics step.
}

void GamePlayManager::SetRocketButton(bool check) {
  if (gpUiManager) gpUiManager->setRocketLauncherButton(check);
}

// ------------------------------------------------------------------ hits

void GamePlayManager::GunBulletsFired(GameObject* enemy) {
  EnemyDamage* health = HealthOf(enemy);
  if (!health) return;
  const bool wasAlive = !health->dead();
  const auto damage = static_cast<float>(Random::Range(kLeastBulletDamage, kBulletDamageBound));
  health->ApplyDamage(damage, Vector3{0.f}, Vector3{0.f}, robot(), true, false, nullptr, 0.f);
  if (wasAlive && gpUiManager) gpUiManager->ShowHitMarker(health->dead());
}

void GamePlayManager::RocketFired(GameObject* enemy, HomingMissile_Launcher* rocket) {
  if (rocket) rocket->DestroyGameobject();
  EnemyDamage* health = HealthOf(enemy);
  if (!health) return;
  const bool wasAlive = !health->dead();
  health->ApplyDamage(kRocketDamage, Vector3{0.f}, Vector3{0.f}, robot(), true, false, nullptr,
                      0.f);
  if (wasAlive && gpUiManager) gpUiManager->ShowHitMarker(health->dead());
}

void GamePlayManager::SetYAxis(int minY, int maxY) {
  if (!playerCamera) return;
  playerCamera->minAngleY = minY;
  playerCamera->maxAngleY = maxY;
}

void GamePlayManager::ShowWarningMessage(const std::string& message) {
  if (gpUiManager) gpUiManager->ShowWarningDialogue(message);
}

// ------------------------------------------------------------------ battles

void GamePlayManager::WaveStarted(int wave, int waves) {
  if (gpUiManager) gpUiManager->ShowWaveBanner(wave, waves);
}

void GamePlayManager::BattleWon() {
  // The same ending as a shooting level's last kill: slow motion, then the dialog.
  Time::timeScale = 0.3f;
  Invoke("LevelCompleteHandler", 1.3f, [this] { LevelCompleteHandler(); });
}

void GamePlayManager::BattleCutScene(bool running) {
  if (gpUiManager) gpUiManager->SetCutSceneRunning(running);
}

void GamePlayManager::MeteorStrike(float damage) {
  ConsumePlayerHealth(damage);
}

}  // namespace mc
