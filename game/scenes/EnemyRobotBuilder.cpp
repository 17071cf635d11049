#include "game/scenes/EnemyRobotBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshGroup.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/DeadBody.h"
#include "game/scenes/EnemyParts.h"

namespace mc {

using namespace enemy_parts;

namespace {

constexpr float kHip = 1.35f;

Mesh::Ptr CannonMesh() {
  // Along the arm's -Y: a housing round the forearm, then the barrel with a heavy muzzle ring.
  return Mesh::Combine({
      {Mesh::RoundedBox({0.36f, 0.42f, 0.38f}, 0.06f), glm::translate(Matrix4{1.f}, {0, -0.1f, 0})},
      {Mesh::Cylinder(0.15f, 0.6f, 12), glm::translate(Matrix4{1.f}, {0, -0.55f, 0})},
      {Mesh::Cylinder(0.2f, 0.12f, 12), glm::translate(Matrix4{1.f}, {0, -0.82f, 0})},
  });
}

}  // namespace

EnemyRobotModel BuildEnemyRobotModel(GameObject* root, const EnemyLook& look, bool armed) {
  EnemyRobotModel m;
  const Color plate = look.body, stripe = look.trim, dark = look.skin, eye = look.accent;
  Transform* r = &root->transform();
  if (!root->GetComponent<MeshGroup>()) root->AddComponent<MeshGroup>();
  auto* bone = Part(r, "rootBone", {0.f, kHip, 0.f}, Mesh::RoundedBox({0.9f, 0.36f, 0.6f}, 0.06f),
                    Darker(plate, 0.8f));

  for (int side : {-1, 1}) {
    auto* leg =
        Part(&bone->transform(), side < 0 ? "leftLeg" : "rightLeg", {side * 0.38f, 0.f, 0.f},
             Placed(Mesh::RoundedBox({0.36f, 1.28f, 0.44f}, 0.06f), {0.f, -0.62f, 0.f}), plate);
    Part(&leg->transform(), "KneePlate", {0.f, -0.62f, 0.23f}, Mesh::Box({0.3f, 0.22f, 0.06f}),
         stripe);
    Part(&leg->transform(), "Foot", {0.f, -1.27f, 0.1f}, Mesh::Box({0.5f, 0.18f, 0.72f}), dark);
  }

  auto* torso = Part(&bone->transform(), "torso", {0.f, 0.16f, 0.f},
                     Placed(Mesh::RoundedBox({1.3f, 1.f, 0.82f}, 0.1f), {0.f, 0.5f, 0.f}), plate);
  Transform* t = &torso->transform();
  // Warning stripes across the chest, a vent below them, twin stacks on the back.
  for (int i = 0; i < 3; ++i)
    Part(t, "Stripe", {-0.3f + 0.3f * i, 0.68f, 0.415f}, Mesh::Box({0.16f, 0.34f, 0.04f}), stripe)
        ->transform()
        .SetLocalRotation(math::Euler(0.f, 0.f, 25.f));
  Part(t, "Vent", {0.f, 0.3f, 0.42f}, Mesh::Box({0.7f, 0.16f, 0.04f}), dark);
  for (int side : {-1, 1})
    Part(t, "Stack", {side * 0.3f, 0.95f, -0.34f}, Mesh::Cylinder(0.09f, 0.5f, 8), dark);

  auto* head = Part(t, "head", {0.f, 1.02f, 0.05f},
                    Placed(Mesh::Cylinder(0.34f, 0.34f, 10), {0.f, 0.17f, 0.f}), dark);
  Part(&head->transform(), "Eye", {0.f, 0.19f, 0.31f}, Mesh::Box({0.4f, 0.08f, 0.06f}), eye, 1.f);
  Part(&head->transform(), "Antenna", {0.2f, 0.5f, -0.1f}, Mesh::Cylinder(0.02f, 0.35f, 6), dark);

  for (int side : {-1, 1}) {
    auto* arm =
        Part(t, side < 0 ? "leftArm" : "rightArm", {side * 0.84f, 0.86f, 0.f},
             Placed(Mesh::RoundedBox({0.32f, 0.95f, 0.36f}, 0.05f), {0.f, -0.42f, 0.f}), plate);
    Part(&arm->transform(), "ShoulderPad", {side * 0.04f, 0.06f, 0.f},
         Mesh::RoundedBox({0.46f, 0.26f, 0.56f}, 0.05f), stripe);
    if (side < 0) {
      // The claw: two fingers and a thumb.
      auto* claw =
          Part(&arm->transform(), "Claw", {0.f, -0.95f, 0.f}, Mesh::Box({0.3f, 0.16f, 0.3f}), dark);
      for (float x : {-0.09f, 0.09f})
        Part(&claw->transform(), "Finger", {x, -0.16f, 0.06f}, Mesh::Box({0.07f, 0.24f, 0.08f}),
             dark);
    } else if (armed) {
      m.cannon = Part(&arm->transform(), "Cannon", {0.f, -0.92f, 0.f}, CannonMesh(), dark);
      Part(&m.cannon->transform(), "MuzzleGlow", {0.f, -0.89f, 0.f},
           Mesh::Cylinder(0.1f, 0.02f, 12), eye, 0.9f);
      m.muzzle = Muzzle(&m.cannon->transform(), {0.f, -0.92f, 0.f}, {0.f, -1.f, 0.f}, 0.32f,
                        &m.muzzleFlash);
    } else {
      Part(&arm->transform(), "Socket", {0.f, -0.95f, 0.f}, Mesh::Cylinder(0.13f, 0.12f, 10),
           Darker(dark, 0.5f));
    }
  }
  m.height = kHip + 0.16f + 1.02f + 0.5f;
  return m;
}

GameObject* BuildDroppedCannon(Transform* parent, const EnemyLook& look) {
  auto* cannon = Part(parent, "DroppedCannon", {0.f, 0.f, 0.f}, CannonMesh(), look.skin);
  auto* body = cannon->AddComponent<Rigidbody>();
  body->SetMass(40.f);
  body->SetIsKinematic(true);
  auto* box = cannon->AddComponent<BoxCollider>();
  box->SetSize({0.4f, 0.95f, 0.4f});
  box->SetCenter({0.f, -0.4f, 0.f});
  return cannon;
}

GameObject* BuildEnemyRobotWreck(const EnemyLook& look) {
  auto* wreck = GameObject::Create("EnemyRobotWreck");
  auto* fire = GameObject::Create("Sparks", &wreck->transform());
  fire->transform().SetLocalPosition({0.f, 0.9f, 0.f});
  fire->transform().SetLocalRotation(math::Euler(-90.f, 0.f, 0.f));
  auto* sparks = fire->AddComponent<ParticleSystem>();
  sparks->startSpeed = {3.f, 7.f};
  sparks->startLifetime = {0.4f, 0.9f};
  sparks->startSize = {0.07f, 0.14f};
  sparks->startColor = {1.f, 0.8f, 0.3f, 1.f};
  sparks->endColor = {1.f, 0.2f, 0.f, 0.f};
  sparks->shapeAngle = 45.f;
  sparks->emission.rateOverTime = 50.f;
  sparks->gravityModifier = 1.f;
  sparks->lengthScale = 0.05f;
  auto* smoke = GameObject::Create("Smoke", &fire->transform());
  auto* sm = smoke->AddComponent<ParticleSystem>();
  sm->startSpeed = {1.f, 2.5f};
  sm->startLifetime = {1.5f, 2.5f};
  sm->startSize = {0.8f, 1.3f};
  sm->endSizeFactor = 3.f;
  sm->startColor = {0.12f, 0.12f, 0.12f, 0.65f};
  sm->endColor = {0.3f, 0.3f, 0.3f, 0.f};
  sm->emission.rateOverTime = 10.f;
  sm->additive = false;
  fire->SetActive(false);

  const EnemyLook burnt{Darker(look.body, 0.45f), Darker(look.trim, 0.5f), look.skin,
                        Darker(look.accent, 0.25f)};
  auto* body = GameObject::Create("Body", &wreck->transform());
  BuildEnemyRobotModel(body, burnt, false);
  // Slumped: arms down and out, head dropped.
  body->transform().Find("rootBone/torso/head")->SetLocalRotation(math::Euler(25.f, 15.f, 0.f));
  body->transform()
      .Find("rootBone/torso/leftArm")
      ->SetLocalRotation(math::Euler(-20.f, 0.f, -30.f));
  body->transform()
      .Find("rootBone/torso/rightArm")
      ->SetLocalRotation(math::Euler(-35.f, 0.f, 40.f));

  auto* cannon = BuildDroppedCannon(&wreck->transform(), look);
  cannon->transform().SetLocalPosition({0.84f, 2.1f, 0.2f});

  auto* fall = wreck->AddComponent<DeadBody>();
  fall->body = body;
  fall->weapon = cannon;
  fall->fallTime = 0.8f;
  fall->sinkDepth = 2.5f;
  return wreck;
}

}  // namespace mc
