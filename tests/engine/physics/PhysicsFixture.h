/*
 * Tests derive from the fixture, place shapes with its helpers and advance the world through tw,
 * whose frames run the physics system added in the constructor. Objects passed to Listen get a
 * behaviour that turns their contact callbacks into text lines. All listeners append to one shared
 * log, so a test can check both the order of events and who received them.
 */
#pragma once
// A test world with physics at a fixed step of 0.02 s, one step per frame, and helpers that
// build the usual shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace mc::test {

// Writes every notification it gets as "who event other" into a shared log.
class ContactLog : public Behaviour {
 public:
  // Not owned; while null, no lines are written.
  std::vector<std::string>* log = nullptr;
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider* c) override { Write("enter", c); }
  void OnTriggerStay(Collider* c) override { Write("stay", c); }
  void OnTriggerExit(Collider* c) override { Write("exit", c); }
  void OnCollisionEnter(const Collision& c) override {
    // Kept even when there is no log or the collision has no collider; only the text line needs
    // both.
    collisions.push_back(c);
    if (log && c.collider)
      log->push_back(gameObject()->name + " hit " + c.collider->gameObject()->name);
  }

 private:
  void Write(const char* what, Collider* c) {
    if (log) log->push_back(gameObject()->name + " " + what + " " + c->gameObject()->name);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : tw(0.02f) {
    Time::fixedDeltaTime = 0.02f;
    Physics::ResetLayerCollisionMatrix();
    Physics::SetQueriesHitTriggers(true);
    tw.world.AddSystem(&physics);
  }

  GameObject* Box(const std::string& name, Vector3 pos, Vector3 size, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    go->transform().SetPosition(pos);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }
  // The centre at y -0.5 and height of 1 put the top face at y 0.
  GameObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }
  Rigidbody* Ball(const std::string& name, Vector3 pos, float radius = 0.5f, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    go->transform().SetPosition(pos);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    return go->AddComponent<Rigidbody>();
  }
  ContactLog* Listen(GameObject* go) {
    auto* l = go->AddComponent<ContactLog>();
    l->log = &log;
    return l;
  }
  // Log lines that mention `who` as receiver.
  std::vector<std::string> LinesOf(const std::string& who) const {
    std::vector<std::string> out;
    // Searching only at position 0 skips lines where the name is the other party. The added space
    // keeps "Ball" from matching "Ball2 enter Zone".
    for (auto& l : log)
      if (l.rfind(who + " ", 0) == 0) out.push_back(l);
    return out;
  }

  // Declared before physics, so the world is built first and destroyed last.
  TestWorld tw;
  PhysicsWorld physics;
  std::vector<std::string> log;
};

}  // namespace mc::test
