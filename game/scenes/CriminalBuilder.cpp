/*
 * Assembles a criminal from primitive meshes as a tree of joints: the hip bone carries the legs
 * and torso, and the torso carries the head and arms, so turning one joint takes along what hangs
 * from it. An armed model also gets a rifle and muzzle on its right arm. The dead criminal reuses
 * the body empty-handed and adds a separate rifle with its own physics body, handing both to
 * DeadBody.
 */
#include "game/scenes/CriminalBuilder.h"

#include "engine/anim/AnimContent.h"
#include "engine/anim/Animation.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/ContentFile.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/DeadBody.h"
#include "game/scenes/EnemyParts.h"

namespace mc {

using namespace enemy_parts;

namespace {

constexpr float kHip = 0.92f;
const Color kGunMetal{0.09f, 0.09f, 0.10f, 1.f};

Mesh::Ptr RifleMesh() {
  // Along the arm's -Y (the barrel points where the hand points), stock back up the arm.
  return Mesh::Combine({
      {Mesh::Box({0.06f, 0.55f, 0.1f}), glm::translate(Matrix4{1.f}, {0, -0.12f, 0})},
      {Mesh::Cylinder(0.016f, 0.26f, 8), glm::translate(Matrix4{1.f}, {0, -0.52f, 0.01f})},
      {Mesh::Box({0.045f, 0.05f, 0.13f}), glm::translate(Matrix4{1.f}, {0, -0.12f, -0.1f})},
      {Mesh::Box({0.03f, 0.12f, 0.03f}), glm::translate(Matrix4{1.f}, {0, -0.02f, 0.065f})},
  });
}

}  // namespace

CriminalModel BuildCriminalModel(GameObject* root, const EnemyLook& look, bool armed) {
  CriminalModel m;
  const Color jacket = look.body, pants = look.trim, skin = look.skin, cloth = look.accent;
  Transform* r = &root->transform();
  auto* bone = Part(r, "rootBone", {0.f, kHip, 0.f}, Mesh::Box({0.34f, 0.16f, 0.2f}), pants);

  for (int side : {-1, 1}) {
    // The box is 0.86 tall and shifted down by half of that, so the leg hangs from its joint and
    // swings at the hip instead of about its middle.
    auto* leg =
        Part(&bone->transform(), side < 0 ? "leftLeg" : "rightLeg", {side * 0.09f, 0.f, 0.f},
             Placed(Mesh::Box({0.15f, 0.86f, 0.17f}), {0.f, -0.43f, 0.f}), pants);
    Part(&leg->transform(), "Shoe", {0.f, -0.88f, 0.04f}, Mesh::Box({0.15f, 0.08f, 0.27f}),
         Darker(cloth, 0.7f));
  }

  auto* torso =
      Part(&bone->transform(), "torso", {0.f, 0.06f, 0.f},
           Placed(Mesh::RoundedBox({0.4f, 0.56f, 0.22f}, 0.05f), {0.f, 0.28f, 0.f}), jacket);
  Transform* t = &torso->transform();
  // An open collar over a dark shirt.
  Part(t, "Shirt", {0.f, 0.44f, 0.105f}, Mesh::Box({0.12f, 0.2f, 0.02f}), Darker(pants, 0.8f));

  auto* head =
      Part(t, "head", {0.f, 0.58f, 0.f}, Placed(Mesh::Sphere(0.115f, 12), {0, 0.15f, 0}), skin);
  Transform* h = &head->transform();
  Part(h, "Beanie", {0.f, 0.2f, -0.005f},
       Mesh::Combine({{Mesh::Sphere(0.122f, 12), glm::scale(Matrix4{1.f}, {1.f, 0.62f, 1.f})}}),
       cloth);
  Part(h, "Bandana", {0.f, 0.1f, 0.06f}, Mesh::Box({0.21f, 0.09f, 0.1f}), cloth);

  for (int side : {-1, 1}) {
    auto* arm =
        Part(t, side < 0 ? "leftArm" : "rightArm", {side * 0.26f, 0.52f, 0.f},
             Placed(Mesh::RoundedBox({0.1f, 0.56f, 0.11f}, 0.03f), {0.f, -0.26f, 0.f}), jacket);
    Part(&arm->transform(), "Hand", {0.f, -0.58f, 0.01f}, Mesh::Box({0.085f, 0.1f, 0.09f}), skin);
    // The rifle hangs from this arm, so the armed branch relies on this loop having run first.
    if (side > 0) m.rightArm = arm;
  }

  // Without a weapon, rifle, muzzle and muzzleFlash stay null in the returned model.
  if (armed) {
    m.rifle = Part(&m.rightArm->transform(), "Rifle", {0.f, -0.58f, 0.05f}, RifleMesh(), kGunMetal);
    m.muzzle = Muzzle(&m.rifle->transform(), {0.f, -0.66f, 0.01f}, {0.f, -1.f, 0.f}, 0.16f,
                      &m.muzzleFlash);
  }
  // 0.92 + 0.06 + 0.58 + 0.27 = 1.83: the hip, the torso joint, the head joint and roughly the top
  // of the head, whose sphere ends 0.15 + 0.115 = 0.265 above its joint.
  m.height = kHip + 0.06f + 0.58f + 0.27f;
  return m;
}

GameObject* BuildDroppedRifle(Transform* parent) {
  auto* rifle = Part(parent, "DroppedRifle", {0.f, 0.f, 0.f}, RifleMesh(), kGunMetal);
  auto* body = rifle->AddComponent<Rigidbody>();
  body->SetMass(3.f);
  body->SetIsKinematic(true);
  auto* box = rifle->AddComponent<BoxCollider>();
  box->SetSize({0.07f, 0.8f, 0.12f});
  // The rifle's origin is not at its middle, so the box is shifted to match the mesh and spans y
  // from -0.6 to 0.2.
  box->SetCenter({0.f, -0.2f, 0.f});
  return rifle;
}

GameObject* BuildDeadCriminal(const EnemyLook& look) {
  auto* dead = GameObject::Create("DeadCriminal");
  auto* dust = Puffs(&dead->transform(), "Dust", {0.f, 0.1f, 0.f}, {0.55f, 0.5f, 0.45f, 0.6f},
                     {0.55f, 0.5f, 0.45f, 0.f}, 0.5f, 1.2f);
  dust->playOnAwake = true;
  dust->duration = 1.f;
  // Puffs leaves the steady emission rate at zero, so this burst is the system's own source of
  // dust.
  dust->emission.bursts = {{0.45f, 14}};
  dust->gameObject()->SetActive(false);

  auto* body = GameObject::Create("Body", &dead->transform());
  BuildCriminalModel(body, look, false);
  auto* clips = body->AddComponent<Animation>();
  clips->AddClips(*AnimContent::Clips("criminal"));
  clips->clip = "death";
  clips->playAutomatically = true;

  auto* rifle = BuildDroppedRifle(&dead->transform());
  rifle->transform().SetLocalPosition({0.28f, 1.f, 0.25f});
  rifle->transform().SetLocalRotation(math::Euler(-80.f, 0.f, 0.f));

  auto* fall = dead->AddComponent<DeadBody>();
  fall->body = body;
  fall->weapon = rifle;
  ClipLibrary::Load(ContentDir() / "audio");
  fall->landSound = ClipLibrary::Get("bodyFall");
  return dead;
}

}  // namespace mc
