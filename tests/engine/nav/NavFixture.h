#pragma once
// A test world with a navigation system and a small lot: 40 x 40 m of ground with its top at
// y = 0, and helpers for a building, agents and the mesh built from what stands there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "tests/support/TestWorld.h"

namespace mc::test {

class NavLot {
 public:
  NavLot() {
    tw.world.AddSystem(&nav);
    scenery = GameObject::Create("Scenery");
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  }
  virtual ~NavLot() { tw.world.Shutdown(); }

  GameObject* Box(const std::string& name, Vector3 center, Vector3 size, float yaw = 0.f) {
    GameObject* go = GameObject::Create(name, &scenery->transform());
    go->transform().SetPositionAndRotation(center, math::Euler(0.f, yaw, 0.f));
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }
  // A 10 x 8 x 10 m block standing on the ground at `at`.
  GameObject* Building(Vector3 at = {0, 0, 0}) {
    return Box("Building", at + Vector3{0, 4, 0}, {10, 8, 10});
  }

  NavMeshSystem::BuildReport Bake() { return nav.Build({scenery}, settings); }

  NavMeshAgent* Agent(const std::string& name, Vector3 at, float radius = 0.5f) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    auto* a = go->AddComponent<NavMeshAgent>();
    a->radius = radius;
    a->speed = 4.f;
    a->acceleration = 20.f;
    return a;
  }

  // Runs frames until `done` or `seconds` have passed; true when `done` came true.
  template <class Fn>
  bool RunUntil(float seconds, Fn&& done) {
    for (int i = 0; i < static_cast<int>(seconds / tw.dt()); ++i) {
      tw.Frame();
      if (done()) return true;
    }
    return false;
  }

  // Horizontal distance from p to the footprint of an unturned box collider (0 inside).
  static float DistanceToFootprint(const Vector3& p, const GameObject* box) {
    const Bounds b = box->GetComponent<BoxCollider>()->bounds();
    const float dx = std::max({b.min().x - p.x, 0.f, p.x - b.max().x});
    const float dz = std::max({b.min().z - p.z, 0.f, p.z - b.max().z});
    return std::sqrt(dx * dx + dz * dz);
  }

  TestWorld tw;
  NavMeshSystem nav;
  NavMeshBuildSettings settings;
  GameObject* scenery = nullptr;
};

class NavTest : public ::testing::Test, public NavLot {};

}  // namespace mc::test
