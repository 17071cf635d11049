#pragma once
// A small lot for the enemies: 120 x 120 m of ground with its navigation mesh, the registry on
// "NPC Manager", a stand-in for the robot (tagged "Player", with the hero's extension and a
// capsule), and enemies built by the game's own builder. Real physics, navigation and animation,
// one frame every 1/60 s.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/AI.h"
#include "game/combat/EnemyAttack.h"
#include "game/combat/EnemyDamage.h"
#include "game/combat/NPCRegistry.h"
#include "game/hero/HeroControllerExtension.h"
#include "tests/support/TestWorld.h"

namespace mc::test {

class EnemyLot : public ::testing::Test {
 public:
  // `ground`: the size of the ground on X and Z (metres), centred on the origin.
  explicit EnemyLot(Vector2 ground = {120.f, 120.f});
  ~EnemyLot() override;

  // A box of scenery on `layer`; call before Bake for it to shape the mesh.
  GameObject* Box(const std::string& name, Vector3 centre, Vector3 size, int layer = 0);
  // Builds the navigation mesh of the scenery (layer 0) as the city's is built.
  void Bake();
  // The robot stand-in at `at`, facing `yaw`.
  void PlaceRobot(Vector3 at, float yaw = 0.f);
  // An enemy of `kind` ("criminal", "robot") at `at` facing `yaw`, set up by `setUp` and then
  // switched on.
  AI* Enemy(Vector3 at, float yaw, const std::function<void(AI&)>& setUp = {},
            const std::string& kind = "criminal");
  // A waypoint group with one point per position.
  class WaypointGroup* Points(const std::vector<Vector3>& at);

  void Frames(int n) { w.Frames(n); }
  void Seconds(float s) { w.Seconds(s); }
  // Runs frames until `done`, at most `seconds`; true when it came true.
  bool RunUntil(float seconds, const std::function<bool()>& done);

  // Horizontal distance between two points.
  static float Flat(const Vector3& a, const Vector3& b);

  TestWorld w;
  PhysicsWorld physics;
  NavMeshSystem nav;
  AnimationSystem animation;
  GameObject* scenery = nullptr;
  GameObject* robot = nullptr;
  HeroControllerExtension* hero = nullptr;
  NPCRegistry* registry = nullptr;

  // Every ConsumePlayerHealth and EnemyKilled raised while the lot exists.
  std::vector<float> robotHits;
  int kills = 0;

 private:
  EnemyAttack::ConsumeHealth onHit_;
  EnemyDamage::EnemyDied onKill_;
};

}  // namespace mc::test
