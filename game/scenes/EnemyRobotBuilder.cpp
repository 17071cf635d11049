/*
 * Builds the enemy robot from its authored model, in three forms: the living robot, the loose
 * cannon and the wreck. The wreck reuses the other two: an unarmed robot in burnt colours, and the
 * cannon as a separate body beside it. All three take their meshes from the one cached model, and
 * LookOf turns a look into that model's colours.
 */
#include "game/scenes/EnemyRobotBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshGroup.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/DeadBody.h"
#include "game/scenes/EnemyParts.h"

namespace mc {

using namespace enemy_parts;

namespace {

// Height of the hips above the ground; here it only feeds the model's total height.
constexpr float kHip = 1.35f;

// The authored model (content/models/enemy_robot.glb) in the look's colours.
ModelAsset::PlaceOptions LookOf(const EnemyLook& look) {
  ModelAsset::PlaceOptions o;
  o.skinned = true;
  o.recolour = {{"plate", look.body},
                {"stripe", look.trim},
                {"skin", look.skin},
                {"eye", look.accent},
                {"piston", Darker(look.trim, 0.7f)}};
  return o;
}

// ModelAsset's cache holds the model for the whole run.
const ModelAsset& Model() {
  return *ModelAsset::Get("enemy_robot");
}

}  // namespace

EnemyRobotModel BuildEnemyRobotModel(GameObject* root, const EnemyLook& look, bool armed) {
  EnemyRobotModel m;
  if (!root->GetComponent<MeshGroup>()) root->AddComponent<MeshGroup>();
  const ModelAsset& model = Model();
  ModelAsset::PlaceOptions o = LookOf(look);
  // The cannon is placed on its own below (or a torn socket in its place).
  o.skip = {"Cannon"};
  // Places the children of the model's roots, not the roots themselves, so "rootBone" hangs
  // directly under `root` and the paths looked up below start there.
  for (int r : model.roots)
    for (int part : model.nodes[static_cast<std::size_t>(r)].children)
      model.PlaceNode(part, &root->transform(), o);
  Transform* arm = root->transform().Find("rootBone/torso/rightArm");
  if (!arm) throw ModelError("enemy_robot.glb: no part \"rootBone/torso/rightArm\"");
  // A negative index means the model has no such node. The arm then gets the socket even when
  // `armed` is set, and cannon, muzzle and flash stay null in the result.
  const int cannon = model.FindNode("Cannon");
  if (armed && cannon >= 0) {
    // The same options are reused, so the skip list has to be emptied or it would leave out the
    // cannon itself.
    o.skip.clear();
    m.cannon = model.PlaceNode(cannon, arm, o);
    m.muzzle =
        Muzzle(&m.cannon->transform(), {0.f, -0.92f, 0.f}, {0.f, -1.f, 0.f}, 0.32f, &m.muzzleFlash);
  } else {
    Part(arm, "Socket", {0.f, -0.95f, 0.f}, Mesh::Cylinder(0.13f, 0.12f, 10),
         Darker(look.skin, 0.5f));
  }
  // 1.35 + 0.16 + 1.02 + 0.5 = 3.03 m.
  m.height = kHip + 0.16f + 1.02f + 0.5f;
  return m;
}

GameObject* BuildDroppedCannon(Transform* parent, const EnemyLook& look) {
  // Made without a mesh, since the model's meshes are added to it next; the object also carries
  // the body and the collider.
  auto* cannon = Part(parent, "DroppedCannon", {0.f, 0.f, 0.f}, nullptr, look.skin);
  const int node = Model().FindNode("Cannon");
  if (node >= 0) Model().AddMeshes(node, cannon, LookOf(look));
  auto* body = cannon->AddComponent<Rigidbody>();
  body->SetMass(40.f);
  body->SetIsKinematic(true);
  auto* box = cannon->AddComponent<BoxCollider>();
  // Centred at -0.4, the box reaches from 0.075 above the origin to 0.875 below it, along the
  // barrel.
  box->SetSize({0.4f, 0.95f, 0.4f});
  box->SetCenter({0.f, -0.4f, 0.f});
  return cannon;
}

GameObject* BuildEnemyRobotWreck(const EnemyLook& look) {
  auto* wreck = GameObject::Create("EnemyRobotWreck");
  // Created before the body and the cannon because it must stay the wreck's first child. The smoke
  // hangs under it, so one switch starts both.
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

  // The skin colour is kept as it was, while plate, trim and eye darken.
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

  // Body and weapon are handed over separately, as the cannon is not part of the robot's limbs.
  auto* fall = wreck->AddComponent<DeadBody>();
  fall->body = body;
  fall->weapon = cannon;
  fall->fallTime = 0.8f;
  fall->sinkDepth = 2.5f;
  return wreck;
}

}  // namespace mc
