/*
 * Sets up weapon tests: the constructor registers the enemy and weapon templates, builds the sound
 * manager and subscribes recorders to the minigun's static events, and the destructor unsubscribes
 * them. ArmRobot then builds the guns from those templates onto a robot the test has already
 * placed. Wall and CountRoots supply scenery to shoot at and count what the shots leave in the
 * scene.
 */
#include "tests/game/combat/WeaponFixture.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/scenes/EnemyBuilder.h"
#include "game/scenes/WeaponBuilder.h"
#include "game/services/SoundManagerBuilder.h"

namespace mc::test {

WeaponLot::WeaponLot() {
  RegisterEnemyTemplates();
  RegisterWeaponTemplates();
  sound = BuildSoundManager();
  onReport_ = MiniGun_FireScript_Handler::BulletsFired::FromFunction(
      [this](GameObject* enemy) { reported.push_back(enemy); }, this);
  onWarning_ = MiniGun_FireScript_Handler::ShowWarning::FromFunction(
      [this](const std::string& text) { warnings.push_back(text); }, this);
  onPitch_ = MiniGun_FireScript_Handler::ChangeYAxis::FromFunction(
      [this](int lo, int hi) { pitchLimits.emplace_back(lo, hi); }, this);
  MiniGun_FireScript_Handler::GunBulletsFired += onReport_;
  MiniGun_FireScript_Handler::ShowWarningMessage += onWarning_;
  MiniGun_FireScript_Handler::SetYAxis += onPitch_;
}

WeaponLot::~WeaponLot() {
  MiniGun_FireScript_Handler::GunBulletsFired -= onReport_;
  MiniGun_FireScript_Handler::ShowWarningMessage -= onWarning_;
  MiniGun_FireScript_Handler::SetYAxis -= onPitch_;
}

void WeaponLot::ArmRobot(bool bothGuns) {
  sight = BuildGunSight(robot, 1.5f);
  green = GameObject::Create("GreenCrossHair");
  red = GameObject::Create("RedCrossHair");
  green->SetActive(false);
  red->SetActive(false);
  // The first pass makes the right-hand gun and the second the left; with `bothGuns` false, `gun2`
  // stays null. Both guns share one sight and one pair of cross-hairs.
  for (int i = 0; i < (bothGuns ? 2 : 1); ++i) {
    auto* hand = GameObject::Create(i == 0 ? "RightHand" : "LeftHand", &robot->transform());
    hand->transform().SetLocalPosition({i == 0 ? 0.55f : -0.55f, 1.2f, 0.3f});
    GameObject* g =
        BuildMinigun(robot, i == 0 ? "MiniGun" : "MiniGun2", hand, sight, i == 0, Color::Black());
    auto* handler = g->GetComponent<MiniGun_FireScript_Handler>();
    handler->greenCrossHair = green;
    handler->redCrossHair = red;
    // Switched on last, so that the handler already has its cross-hairs when it becomes active.
    g->SetActive(true);
    (i == 0 ? gun : gun2) = handler;
  }
  Physics::SyncTransforms();
}

GameObject* WeaponLot::Wall(Vector3 centre, Vector3 size, const std::string& tag, int layer) {
  GameObject* wall = Box("Wall", centre, size, layer);
  wall->tag = tag;
  // Makes the wall's placement known to physics at once, so a query need not wait for the next
  // step.
  Physics::SyncTransforms();
  return wall;
}

int WeaponLot::CountRoots(const std::string& name) {
  int n = 0;
  // Looks at root objects only and needs the exact name; a match parented under another object is
  // not counted.
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
    n += root->name == name ? 1 : 0;
  return n;
}

}  // namespace mc::test
