/*
 * Sets up a small world around each test and takes it down again. The constructor resets the
 * shared physics settings, attaches three systems to the world and then creates the ground, the
 * registry and the robot. Scenery gathers under one root, which is what the navigation mesh is
 * built from. Two listeners on static events fill the hit list and the kill count, and the
 * destructor takes them off before the world shuts down.
 */
#include "tests/game/combat/EnemyFixture.h"

#include <cmath>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/WaypointGroup.h"
#include "game/scenes/CityNavMesh.h"
#include "game/scenes/EnemyBuilder.h"
#include "game/state/GameConstants.h"
#include "game/state/Tags.h"

namespace mc::test {

EnemyLot::EnemyLot(Vector2 ground) {
  Time::fixedDeltaTime = 0.02f;
  Physics::ResetLayerCollisionMatrix();
  PlayerPrefs::SetInt("Active", 0);
  w.world.AddSystem(&physics);
  w.world.AddSystem(&nav);
  w.world.AddSystem(&animation);
  scenery = GameObject::Create("Scenery");
  // The box is 1 m thick and centred at -0.5, so its top lies at height 0, where robots and
  // enemies are placed.
  Box("Ground", {0.f, -0.5f, 0.f}, {ground.x, 1.f, ground.y});
  registry = GameObject::Create(NPCRegistry::kObjectName)->AddComponent<NPCRegistry>();

  robot = GameObject::Create("Robot");
  robot->tag = Tags::Player;
  auto* body = robot->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  auto* capsule = robot->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.45f);
  capsule->SetHeight(2.2f);
  capsule->SetCenter({0.f, 1.1f, 0.f});
  hero = robot->AddComponent<HeroControllerExtension>();

  // Kept in a member because the destructor must hand the same delegate to -= to take it off.
  onHit_ =
      EnemyAttack::ConsumeHealth::FromFunction([this](float d) { robotHits.push_back(d); }, this);
  onKill_ = EnemyDamage::EnemyDied::FromFunction([this] { ++kills; }, this);
  EnemyAttack::ConsumePlayerHealth += onHit_;
  EnemyDamage::EnemyKilled += onKill_;
}

EnemyLot::~EnemyLot() {
  EnemyAttack::ConsumePlayerHealth -= onHit_;
  EnemyDamage::EnemyKilled -= onKill_;
  // The world is declared before the systems and so is destroyed after them; removing them here
  // keeps it from holding pointers to dead members.
  w.world.Shutdown();
  w.world.RemoveSystem(&animation);
  w.world.RemoveSystem(&nav);
  w.world.RemoveSystem(&physics);
}

GameObject* EnemyLot::Box(const std::string& name, Vector3 centre, Vector3 size, int layer) {
  auto* go = GameObject::Create(name, &scenery->transform());
  go->layer = layer;
  go->transform().SetPosition(centre);
  go->AddComponent<BoxCollider>()->SetSize(size);
  return go;
}

void EnemyLot::Bake() {
  auto report = nav.Build({scenery}, CityNavMeshSettings());
  // A failed ASSERT returns from this function only: the calling test is marked failed but runs
  // on.
  ASSERT_NE(report.source, NavMeshSystem::Source::Failed) << report.problem;
}

void EnemyLot::PlaceRobot(Vector3 at, float yaw) {
  robot->transform().SetPositionAndRotation(at, math::Euler(0.f, yaw, 0.f));
  // Gives physics the new pose at once, so a test can fire at the robot without running a frame
  // first.
  Physics::SyncTransforms();
}

AI* EnemyLot::Enemy(Vector3 at, float yaw, const std::function<void(AI&)>& setUp,
                    const std::string& kind) {
  GameObject* e = BuildEnemy(*FindEnemyType(kind), 0, kind);
  e->transform().SetPositionAndRotation(at, math::Euler(0.f, yaw, 0.f));
  auto* ai = e->GetComponent<AI>();
  // Runs before the enemy is switched on, so its settings are in place when it starts.
  if (setUp) setUp(*ai);
  e->SetActive(true);
  return ai;
}

WaypointGroup* EnemyLot::Points(const std::vector<Vector3>& at) {
  auto* group = GameObject::Create("Waypoints");
  for (std::size_t i = 0; i < at.size(); ++i) {
    auto* p = GameObject::Create("Point" + std::to_string(i), &group->transform());
    p->transform().SetPosition(at[i]);
  }
  auto* points = group->AddComponent<WaypointGroup>();
  points->CollectChildren();
  return points;
}

bool EnemyLot::RunUntil(float seconds, const std::function<bool()>& done) {
  // The condition is tested before each frame, so one that already holds costs no frame; the last
  // check below covers the final frame.
  for (int i = 0; i < static_cast<int>(seconds / w.dt()); ++i) {
    if (done()) return true;
    w.Frame();
  }
  return done();
}

float EnemyLot::Flat(const Vector3& a, const Vector3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace mc::test
