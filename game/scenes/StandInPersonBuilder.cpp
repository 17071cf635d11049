// STAND-IN: see StandInPersonBuilder.h.
#include "game/scenes/StandInPersonBuilder.h"

#include "engine/anim/AnimContent.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace mc {

namespace {

struct Proportions {
  float height;  // scales lengths
  float width;   // scales girths
};

// Factors relative to the average build, which is 1 for both. Lengths and girths scale apart, so
// Broad is 20% wider but only 3% taller.
Proportions ProportionsOf(PersonBuild build) {
  switch (build) {
    case PersonBuild::Slim:
      return {1.02f, 0.86f};
    case PersonBuild::Broad:
      return {1.03f, 1.2f};
    case PersonBuild::Child:
      return {0.68f, 0.8f};
    case PersonBuild::Average:
      break;
  }
  return {1.f, 1.f};
}

// Lengths for the average build. Leg, torso, neck and head add up to 1.74.
constexpr float kLeg = 0.86f, kTorso = 0.58f, kNeck = 0.06f, kHead = 0.24f, kArm = 0.62f;

// What ClothesOf makes of a look: final colours and the extra pieces to add. `trim` colours
// whatever accent the outfit has, be it stripes, a shirt front or a cross.
struct Clothes {
  Color top, bottom, shoes, trim;
  bool helmet = false, cap = false, hood = false, skirt = false, stripes = false;
};

// Starts from the look's own colours, and the outfit then overrides all or some of them. Police,
// medic and firefighter replace all four; a worker keeps the look's trousers and shoes, a suit its
// shoes.
Clothes ClothesOf(const PersonLook& look) {
  Clothes c{look.top, look.bottom, look.shoes, look.top};
  switch (look.outfit) {
    case Outfit::Police:
      c = {{0.12f, 0.18f, 0.36f, 1.f},
           {0.10f, 0.12f, 0.20f, 1.f},
           {0.05f, 0.05f, 0.06f, 1.f},
           {0.9f, 0.8f, 0.2f, 1.f}};
      // Flags have to be set after the assignment above, which replaces the whole struct and puts
      // them all back to false.
      c.cap = true;
      break;
    case Outfit::Medic:
      c = {{0.92f, 0.94f, 0.96f, 1.f},
           {0.18f, 0.55f, 0.45f, 1.f},
           {0.9f, 0.9f, 0.9f, 1.f},
           {0.85f, 0.12f, 0.12f, 1.f}};
      break;
    case Outfit::Firefighter:
      c = {{0.62f, 0.5f, 0.25f, 1.f},
           {0.55f, 0.44f, 0.22f, 1.f},
           {0.1f, 0.08f, 0.06f, 1.f},
           {0.9f, 0.92f, 0.3f, 1.f}};
      c.helmet = c.stripes = true;
      break;
    case Outfit::Worker:
      c.top = {1.f, 0.5f, 0.08f, 1.f};
      c.trim = {0.9f, 0.92f, 0.85f, 1.f};
      c.stripes = c.helmet = true;
      break;
    case Outfit::Suit:
      c.top = c.bottom = {0.16f, 0.17f, 0.2f, 1.f};
      c.trim = {0.92f, 0.92f, 0.9f, 1.f};
      break;
    case Outfit::Dress:
      c.skirt = true;
      // The hips and legs are painted with `bottom` as well, so under a dress they take its colour
      // too.
      c.bottom = look.top;
      break;
    case Outfit::Hoodie:
      c.hood = true;
      break;
    case Outfit::Casual:
      break;
  }
  return c;
}

// `at` is where the limb joins its parent, and the object turns about that point. A null mesh
// gives a bare joint with nothing to draw.
GameObject* Limb(Transform* parent, const std::string& name, const Vector3& at, Mesh::Ptr mesh,
                 Color colour) {
  auto* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(at);
  if (mesh) go->AddComponent<SkinnedMeshRenderer>(std::move(mesh), Material{colour});
  return go;
}

// Moving the box down by half its height makes a turn of the object swing the limb from its top,
// as a leg swings from the hip.
Mesh::Ptr Hanging(const Vector3& size, float radius) {
  // A limb whose top sits at its object's origin.
  return Mesh::Combine(
      {{Mesh::RoundedBox(size, radius), glm::translate(Matrix4{1.f}, {0.f, -size.y * 0.5f, 0.f})}});
}

}  // namespace

// The head does not scale with the build's height: a child's is 0.85 of full size while the rest
// is 0.68, giving 1.5 * 0.68 + 0.204 = 1.224. Hair and headgear are not counted.
float PersonHeightOf(PersonBuild build) {
  const Proportions p = ProportionsOf(build);
  return (kLeg + kTorso + kNeck) * p.height + kHead * (build == PersonBuild::Child ? 0.85f : 1.f);
}

// Works outwards from the hips, each limb a child of the one that carries it, so turning the torso
// takes head and arms along. The clips find limbs by these names and nesting, so renaming or
// moving one leaves it unposed.
GameObject* BuildPerson(const PersonLook& look, const std::string& name, Transform* parent) {
  const Proportions p = ProportionsOf(look.build);
  const Clothes c = ClothesOf(look);
  const float hip = kLeg * p.height, torsoH = kTorso * p.height, w = p.width;
  // The same head factor as in PersonHeightOf; the two have to change together.
  const float head = kHead * (look.build == PersonBuild::Child ? 0.85f : 1.f);

  auto* person = GameObject::Create(name, parent);
  auto* hips = Limb(&person->transform(), "rootBone", {0.f, hip, 0.f},
                    Mesh::RoundedBox({0.34f * w, 0.16f, 0.2f * w}, 0.05f), c.bottom);
  Transform* h = &hips->transform();

  for (int side : {-1, 1}) {
    // The leg stops 0.06 above the ground, inside the shoe, whose sole is 0.005 above it. This
    // holds for every build, as both are measured from `hip`.
    auto* leg = Limb(h, side < 0 ? "leftLeg" : "rightLeg", {side * 0.1f * w, 0.f, 0.f},
                     Hanging({0.13f * w, hip - 0.06f, 0.15f * w}, 0.04f), c.bottom);
    Limb(&leg->transform(), "Shoe", {0.f, -hip + 0.05f, 0.04f},
         Mesh::RoundedBox({0.13f * w, 0.09f, 0.26f}, 0.03f), c.shoes);
  }
  if (c.skirt)
    Limb(h, "Skirt", {0.f, -0.05f, 0.f}, Hanging({0.4f * w, 0.4f * p.height, 0.26f * w}, 0.06f),
         c.bottom);

  // The mesh is moved up by half its height, so the torso bends at its base. It starts 0.06 above
  // the hips' centre and sinks 0.02 into their box, which hides the joint.
  auto* torso = Limb(h, "torso", {0.f, 0.06f, 0.f},
                     Mesh::Combine({{Mesh::RoundedBox({0.4f * w, torsoH, 0.22f * w}, 0.07f),
                                     glm::translate(Matrix4{1.f}, {0.f, torsoH * 0.5f, 0.f})}}),
                     c.top);
  Transform* t = &torso->transform();
  // Each band is 0.02 wider and deeper than the torso, before the build's girth, and so shows all
  // round.
  if (c.stripes)
    for (float y : {0.35f, 0.6f})
      Limb(t, "Stripe", {0.f, torsoH * y, 0.f}, Mesh::Box({0.42f * w, 0.05f, 0.24f * w}), c.trim);
  // The torso's front is at 0.11 * w. On an average build this thin panel spans 0.106 to 0.116, so
  // 0.006 of it shows.
  if (look.outfit == Outfit::Suit)
    Limb(t, "Shirt", {0.f, torsoH * 0.72f, 0.111f * w}, Mesh::Box({0.12f, torsoH * 0.4f, 0.01f}),
         c.trim);
  if (look.outfit == Outfit::Medic)
    Limb(t, "Cross", {0.f, torsoH * 0.7f, 0.112f * w}, Mesh::Box({0.1f, 0.1f, 0.01f}), c.trim);

  // The origin is at the bottom of the head, so that it nods about the neck. A mask is no separate
  // mesh: it darkens the whole head.
  auto* headObj = Limb(t, "head", {0.f, torsoH + kNeck * p.height, 0.f},
                       Mesh::Combine({{Mesh::Sphere(head * 0.5f, 14),
                                       glm::translate(Matrix4{1.f}, {0.f, head * 0.5f, 0.f})}}),
                       look.mask ? Color{0.1f, 0.1f, 0.11f, 1.f} : look.skin);
  Transform* hd = &headObj->transform();
  // The first match wins and a head gets one kind of cover, so a masked police officer has no cap
  // and hair shows only without mask, helmet, cap or hood.
  if (look.mask) {
    Limb(hd, "Eyes", {0.f, head * 0.58f, head * 0.45f}, Mesh::Box({head * 0.55f, 0.05f, 0.04f}),
         look.skin);
  } else if (c.helmet) {
    Limb(hd, "Helmet", {0.f, head * 0.8f, 0.f}, Mesh::Sphere(head * 0.56f, 12),
         look.outfit == Outfit::Firefighter ? Color{0.8f, 0.12f, 0.08f, 1.f}
                                            : Color{1.f, 0.85f, 0.1f, 1.f});
  } else if (c.cap) {
    Limb(hd, "Cap", {0.f, head * 0.92f, 0.02f}, Mesh::Cylinder(head * 0.52f, 0.08f, 12), c.top);
  } else if (c.hood) {
    Limb(hd, "Hood", {0.f, head * 0.6f, -0.03f}, Mesh::Sphere(head * 0.58f, 12), c.top);
  } else if (look.hairStyle != HairStyle::Bald) {
    // A sphere slightly larger than the head, raised and set back so that the face stays clear of
    // it.
    Limb(hd, "Hair", {0.f, head * 0.7f, -0.02f}, Mesh::Sphere(head * 0.53f, 12), look.hair);
    if (look.hairStyle == HairStyle::Long)
      Limb(hd, "Ponytail", {0.f, head * 0.35f, -head * 0.45f},
           Mesh::RoundedBox({head * 0.7f, head * 0.9f, 0.08f}, 0.03f), look.hair);
  }

  for (int side : {-1, 1}) {
    // The extra 0.06 keeps the arm out of the torso: 0.01 of air on an average build, and just
    // touching on a broad one.
    auto* arm =
        Limb(t, side < 0 ? "leftArm" : "rightArm", {side * (0.2f * w + 0.06f), torsoH - 0.04f, 0.f},
             Hanging({0.1f * w, kArm * p.height, 0.11f * w}, 0.04f), c.top);
    // The hand overlaps the arm's end by 0.025, so no gap opens between them. Its size is the same
    // for every build.
    Limb(&arm->transform(), "Hand", {0.f, -kArm * p.height - 0.03f, 0.f}, Mesh::Sphere(0.055f, 8),
         look.skin);
  }

  // The player sits on the person, one level above "rootBone", because the clips' limb paths begin
  // there.
  auto* clips = person->AddComponent<Animation>();
  clips->AddClips(*AnimContent::Clips("people"));
  clips->clip = "idle";
  return person;
}

}  // namespace mc
