#pragma once
// A world with every engine module (physics at 0.02 s steps, motion, animation) and a floor, for
// the city's traffic and pedestrians built as the game builds them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/motion/Path.h"
#include "engine/motion/PathMover.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/scenes/CityLifeBuilder.h"
#include "game/state/GameConstants.h"
#include "tests/support/EngineTestWorld.h"

namespace mc::test {

class CityLifeTest : public ::testing::Test {
 protected:
  CityLifeTest() {
    Time::fixedDeltaTime = 0.02f;
    Physics::ResetLayerCollisionMatrix();
    GameConstants::currentLevel = 1;  // a level that keeps all its traffic
    auto* floor = GameObject::Create("Floor");
    floor->transform().SetPosition({0.f, -0.5f, 0.f});
    floor->AddComponent<BoxCollider>()->SetSize({600.f, 1.f, 600.f});
  }

  // A closed loop of straight lines through the given corners.
  static std::shared_ptr<const Path> Loop(std::vector<Vector3> corners) {
    return std::make_shared<const Path>(std::move(corners), true);
  }

  // A body standing on the floor: what a robot or an enemy is to a car's trigger.
  GameObject* Stander(const std::string& tag, const Vector3& at) {
    auto* go = GameObject::Create("Stander_" + tag);
    go->tag = tag;
    go->transform().SetPosition(at);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetMass(3.f);
    body->SetFreezeRotation(true);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(2.f);
    capsule->SetCenter({0.f, 1.f, 0.f});
    return go;
  }

  // Steps frames until `done` holds, at most `seconds`; false when it never did.
  bool Until(const std::function<bool()>& done, double seconds) {
    const double end = Time::time + seconds;
    while (Time::time < end) {
      if (done()) return true;
      w.Frame();
    }
    return done();
  }

  EngineTestWorld w;
};

}  // namespace mc::test
