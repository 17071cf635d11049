#pragma once
// The enemies' lot with the robot stand-in armed as the robot builder arms a robot: its aim at
// chest height, a minigun in each hand turned to that aim, the cross-hair's two colours, and the
// sound manager. Everything the weapons report is recorded.
#include <string>
#include <utility>
#include <vector>

#include "game/combat/GunSight.h"
#include "game/combat/MiniGun_FireScript_Handler.h"
#include "game/services/SoundManager.h"
#include "tests/game/combat/EnemyFixture.h"

namespace mc::test {

class WeaponLot : public EnemyLot {
 public:
  WeaponLot();
  ~WeaponLot() override;

  // Arms the stand-in (call once its place is set): both guns, or the first one alone.
  void ArmRobot(bool bothGuns = true);
  // A piece of scenery tagged `tag` on `layer`.
  GameObject* Wall(Vector3 centre, Vector3 size, const std::string& tag, int layer = 0);
  // Roots of the active scene called `name` (copies of a template, say).
  static int CountRoots(const std::string& name);

  GunSight* sight = nullptr;
  MiniGun_FireScript_Handler* gun = nullptr;
  MiniGun_FireScript_Handler* gun2 = nullptr;
  GameObject* green = nullptr;
  GameObject* red = nullptr;
  SoundManager* sound = nullptr;

  std::vector<GameObject*> reported;             // every GunBulletsFired
  std::vector<std::string> warnings;             // every ShowWarningMessage
  std::vector<std::pair<int, int>> pitchLimits;  // every SetYAxis

 private:
  MiniGun_FireScript_Handler::BulletsFired onReport_;
  MiniGun_FireScript_Handler::ShowWarning onWarning_;
  MiniGun_FireScript_Handler::ChangeYAxis onPitch_;
};

}  // namespace mc::test
