#include "game/scenes/PersonBuilder.h"

#include <vector>

#include "engine/anim/AnimContent.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshGroup.h"
#include "engine/render/MeshRenderer.h"
#include "game/citylife/PersonPose.h"

namespace mc {

namespace {

constexpr Color kPoliceNavy{0.10f, 0.14f, 0.30f, 1.f};
constexpr Color kBadge{0.95f, 0.80f, 0.25f, 1.f};
constexpr Color kMedicGreen{0.16f, 0.50f, 0.40f, 1.f};
constexpr Color kFireCoat{0.24f, 0.21f, 0.15f, 1.f};
constexpr Color kReflective{0.95f, 0.92f, 0.35f, 1.f};
constexpr Color kHelmetYellow{0.98f, 0.80f, 0.12f, 1.f};
constexpr Color kVestOrange{0.98f, 0.48f, 0.10f, 1.f};
constexpr Color kShirtWhite{0.93f, 0.93f, 0.92f, 1.f};
constexpr Color kTieRed{0.55f, 0.10f, 0.12f, 1.f};
constexpr Color kMask{0.09f, 0.09f, 0.10f, 1.f};

struct Proportions {
  float w = 1.f;     // widths and depths
  float h = 1.f;     // lengths
  float head = 1.f;  // head size
};

Proportions ProportionsOf(PersonBuild b) {
  switch (b) {
    case PersonBuild::Slim:
      return {0.86f, 1.02f, 0.97f};
    case PersonBuild::Broad:
      return {1.2f, 1.01f, 1.04f};
    case PersonBuild::Child:
      return {0.72f, 0.66f, 0.86f};
    case PersonBuild::Average:
      break;
  }
  return {};
}

// Limb lengths at h = 1.
constexpr float kThigh = 0.43f, kShin = 0.41f, kSole = 0.06f;
constexpr float kTorso = 0.54f, kNeck = 0.08f, kHead = 0.23f;

Matrix4 At(const Vector3& p, const Quaternion& r = {1, 0, 0, 0}) {
  return glm::translate(Matrix4{1.f}, p) * glm::mat4_cast(r);
}

// A limb's meshes of one colour, drawn as one.
struct Paint {
  std::vector<Mesh::Part> parts;
  void Box(const Vector3& size, const Vector3& at, const Quaternion& r = {1, 0, 0, 0}) {
    parts.push_back({Mesh::Box(size), At(at, r)});
  }
  void Rounded(const Vector3& size, float radius, const Vector3& at) {
    parts.push_back({Mesh::RoundedBox(size, radius, 2), At(at)});
  }
  void Sphere(float radius, const Vector3& at, const Vector3& scale) {
    parts.push_back({Mesh::Sphere(radius, 10), At(at) * glm::scale(Matrix4{1.f}, scale)});
  }
  void Cylinder(float radius, float height, const Vector3& at) {
    parts.push_back({Mesh::Cylinder(radius, height, 10), At(at)});
  }
};

void Draw(GameObject* limb, const std::string& name, const Paint& paint, Color c,
          float emission = 0.f) {
  if (paint.parts.empty()) return;
  auto* go = limb;
  if (limb->GetComponent<MeshRenderer>()) go = GameObject::Create(name, &limb->transform());
  go->AddComponent<SkinnedMeshRenderer>(Mesh::Combine(paint.parts), Material{c, emission, false});
}

GameObject* Limb(Transform* parent, const std::string& name, const Vector3& at) {
  auto* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(at);
  return go;
}

struct Clothes {
  Color top, bottom, sleeves;
  bool longSleeves;
  bool bareLegs;  // a dress
};

Clothes ClothesOf(const PersonLook& look) {
  switch (look.outfit) {
    case Outfit::Suit:
    case Outfit::Hoodie:
      return {look.top, look.bottom, look.top, true, false};
    case Outfit::Dress:
      return {look.top, look.skin, look.skin, false, true};
    case Outfit::Police:
      return {kPoliceNavy, kPoliceNavy, kPoliceNavy, true, false};
    case Outfit::Medic:
      return {kMedicGreen, kMedicGreen, kMedicGreen, false, false};
    case Outfit::Firefighter:
      return {kFireCoat, kFireCoat, kFireCoat, true, false};
    case Outfit::Casual:
    case Outfit::Worker:
      break;
  }
  return {look.top, look.bottom, look.skin, false, false};
}

void Head(GameObject* head, const PersonLook& look, const Proportions& p) {
  const float s = p.head, hh = kHead * s, hw = 0.19f * s, hd = 0.21f * s;
  const float neck = kNeck * p.h, centre = neck + hh / 2;
  Paint skin, hair, hat, extra;
  skin.Cylinder(0.05f * p.w, neck + 0.02f, {0.f, neck / 2, 0.f});
  (look.mask ? extra : skin).Rounded({hw, hh, hd}, 0.05f * s, {0.f, centre, 0.f});
  if (look.mask) skin.Box({hw * 0.8f, hh * 0.18f, 0.02f}, {0.f, centre + hh * 0.1f, hd / 2});
  // Eyes.
  Paint eyes;
  for (float x : {-0.045f, 0.045f})
    eyes.Box({0.03f * s, 0.03f * s, 0.01f}, {x * s, centre + hh * 0.1f, hd / 2 + 0.012f});

  const bool hood = look.outfit == Outfit::Hoodie;
  Color hatColor = kHelmetYellow;
  float hatEmission = 0.f;
  switch (look.outfit) {
    case Outfit::Police:
      hatColor = kPoliceNavy;
      hat.Box({hw + 0.03f, 0.07f * s, hd + 0.03f}, {0.f, centre + hh / 2 + 0.02f, 0.f});
      hat.Box({hw, 0.015f, 0.08f * s}, {0.f, centre + hh / 2 - 0.01f, hd / 2 + 0.03f});
      extra.Box({0.04f * s, 0.03f * s, 0.01f}, {0.f, centre + hh / 2 + 0.03f, hd / 2 + 0.02f});
      break;
    case Outfit::Firefighter:
    case Outfit::Worker:
      hatColor = look.outfit == Outfit::Worker ? kHelmetYellow : Color{0.85f, 0.15f, 0.1f, 1.f};
      hat.Sphere(0.5f, {0.f, centre + hh * 0.3f, 0.f}, {hw + 0.05f, hh * 0.85f, hd + 0.06f});
      hat.Box({hw + 0.1f, 0.02f, hd + 0.12f}, {0.f, centre + hh * 0.28f, 0.01f});
      break;
    default:
      break;
  }
  if (hood) {
    hatColor = look.top;
    hat.Box({hw + 0.05f, hh + 0.05f, 0.05f}, {0.f, centre + 0.01f, -hd / 2 - 0.02f});
    hat.Box({hw + 0.05f, 0.05f, hd + 0.04f}, {0.f, centre + hh / 2 + 0.02f, -0.01f});
    for (float x : {-1.f, 1.f})
      hat.Box({0.04f, hh + 0.03f, hd * 0.8f}, {x * (hw / 2 + 0.02f), centre, -0.02f});
  } else if (hat.parts.empty() && look.hairStyle != HairStyle::Bald) {
    hair.Box({hw + 0.02f, 0.05f * s, hd + 0.02f}, {0.f, centre + hh / 2, -0.005f});
    hair.Box({hw + 0.02f, hh * 0.55f, 0.04f}, {0.f, centre + hh * 0.2f, -hd / 2 - 0.01f});
    if (look.hairStyle == HairStyle::Long) {
      hair.Box({hw + 0.03f, hh * 0.9f, 0.05f}, {0.f, centre - hh * 0.2f, -hd / 2 - 0.02f});
      for (float x : {-1.f, 1.f})
        hair.Box({0.03f, hh * 0.75f, hd * 0.6f}, {x * (hw / 2 + 0.01f), centre - 0.02f, -0.03f});
    }
  }
  Draw(head, "Face", skin, look.skin);
  Draw(head, "Eyes", eyes, {0.08f, 0.08f, 0.1f, 1.f});
  Draw(head, "Hair", hair, look.hair);
  Draw(head, "Hat", hat, hatColor, hatEmission);
  Draw(head, "Mask", extra, look.outfit == Outfit::Police ? kBadge : kMask);
}

void Torso(GameObject* torso, const PersonLook& look, const Clothes& c, const Proportions& p) {
  const float tw = 0.38f * p.w, th = kTorso * p.h, td = 0.22f * p.w;
  Paint top, detail, detail2;
  top.Rounded({tw, th, td}, 0.05f, {0.f, th / 2, 0.f});
  Color detailColor = kShirtWhite, detail2Color = kTieRed;
  float detailEmission = 0.f;
  switch (look.outfit) {
    case Outfit::Suit:
      detail.Box({tw * 0.3f, th * 0.4f, 0.02f}, {0.f, th * 0.78f, td / 2});
      detail2.Box({0.035f, th * 0.36f, 0.02f}, {0.f, th * 0.74f, td / 2 + 0.008f});
      break;
    case Outfit::Police:
      detailColor = kBadge;
      detail.Box({0.05f, 0.06f, 0.02f}, {-tw * 0.25f, th * 0.72f, td / 2});
      detail2Color = {0.12f, 0.12f, 0.12f, 1.f};
      detail2.Box({tw + 0.02f, 0.06f, td + 0.02f}, {0.f, 0.04f, 0.f});  // belt
      break;
    case Outfit::Medic:
    case Outfit::Firefighter:
      detailColor = kReflective;
      detailEmission = 0.25f;
      detail.Box({tw + 0.02f, 0.05f, td + 0.02f}, {0.f, th * 0.62f, 0.f});
      detail.Box({tw + 0.02f, 0.05f, td + 0.02f}, {0.f, th * 0.2f, 0.f});
      break;
    case Outfit::Worker:
      detailColor = kVestOrange;
      detailEmission = 0.12f;
      detail.Box({tw + 0.025f, th * 0.75f, td + 0.025f}, {0.f, th * 0.5f, 0.f});
      detail2Color = kReflective;
      detail2.Box({tw + 0.04f, 0.04f, td + 0.04f}, {0.f, th * 0.45f, 0.f});
      break;
    case Outfit::Hoodie:
      detailColor = {c.top.r * 0.75f, c.top.g * 0.75f, c.top.b * 0.75f, 1.f};
      detail.Box({tw * 0.6f, th * 0.22f, 0.02f}, {0.f, th * 0.3f, td / 2});  // the pocket
      break;
    case Outfit::Dress:
      detailColor = look.skin;
      detail.Box({tw * 0.35f, th * 0.14f, 0.02f}, {0.f, th * 0.92f, td / 2});  // neckline
      break;
    case Outfit::Casual:
      break;
  }
  Draw(torso, "Top", top, c.top);
  Draw(torso, "Detail", detail, detailColor, detailEmission);
  Draw(torso, "Detail2", detail2, detail2Color);
}

void Arm(GameObject* arm, const PersonLook& look, const Clothes& c, const Proportions& p,
         bool left) {
  const float upper = 0.3f * p.h, lower = 0.28f * p.h;
  Paint sleeve, fore, hand;
  sleeve.Rounded({0.1f * p.w, upper, 0.11f * p.w}, 0.03f, {0.f, -upper / 2 + 0.02f, 0.f});
  (c.longSleeves ? sleeve : fore)
      .Box({0.085f * p.w, lower, 0.095f * p.w}, {0.f, -upper - lower / 2 + 0.02f, 0.f});
  hand.Box({0.08f * p.w, 0.09f * p.h, 0.09f * p.w}, {0.f, -upper - lower - 0.025f, 0.01f});
  if (look.outfit == Outfit::Firefighter)
    sleeve.Box({0.105f * p.w, 0.05f, 0.115f * p.w}, {0.f, -upper - lower * 0.6f, 0.f});
  Draw(arm, "Sleeve", sleeve, c.top);
  Draw(arm, "Forearm", fore, c.sleeves);
  Draw(arm, "Hand", hand, look.skin);
  Limb(&arm->transform(), left ? "leftHand" : "rightHand", {0.f, -upper - lower - 0.04f, 0.02f});
}

void Leg(GameObject* thigh, const PersonLook& look, const Clothes& c, const Proportions& p,
         bool left) {
  const float t = kThigh * p.h, s = kShin * p.h;
  Paint upper, lower, shoe;
  upper.Rounded({0.15f * p.w, t + 0.02f, 0.17f * p.w}, 0.03f, {0.f, -t / 2, 0.f});
  Draw(thigh, "Thigh", upper, c.bottom);
  auto* knee = Limb(&thigh->transform(), left ? "leftKnee" : "rightKnee", {0.f, -t, 0.f});
  lower.Rounded({0.125f * p.w, s + 0.02f, 0.14f * p.w}, 0.03f, {0.f, -s / 2, 0.f});
  shoe.Box({0.13f * p.w, kSole * p.h + 0.02f, 0.25f * p.w}, {0.f, -s - kSole * p.h / 2, 0.045f});
  Draw(knee, "Shin", lower, c.bareLegs ? look.skin : c.bottom);
  Draw(knee, "Shoe", shoe, look.shoes);
}

}  // namespace

std::optional<PersonBuild> PersonBuildFromName(std::string_view name) {
  if (name == "slim") return PersonBuild::Slim;
  if (name == "average") return PersonBuild::Average;
  if (name == "broad") return PersonBuild::Broad;
  if (name == "child") return PersonBuild::Child;
  return std::nullopt;
}

std::optional<Outfit> OutfitFromName(std::string_view name) {
  static constexpr std::pair<const char*, Outfit> kNames[] = {
      {"casual", Outfit::Casual},           {"suit", Outfit::Suit},     {"dress", Outfit::Dress},
      {"hoodie", Outfit::Hoodie},           {"police", Outfit::Police}, {"medic", Outfit::Medic},
      {"firefighter", Outfit::Firefighter}, {"worker", Outfit::Worker}};
  for (auto [n, o] : kNames)
    if (name == n) return o;
  return std::nullopt;
}

std::optional<HairStyle> HairStyleFromName(std::string_view name) {
  if (name == "short") return HairStyle::Short;
  if (name == "long") return HairStyle::Long;
  if (name == "bald") return HairStyle::Bald;
  return std::nullopt;
}

float PersonHeightOf(PersonBuild build) {
  const Proportions p = ProportionsOf(build);
  return (kThigh + kShin + kSole + kTorso + 0.08f + kNeck) * p.h + kHead * p.head;
}

GameObject* BuildPerson(const PersonLook& look, const std::string& name, Transform* parent) {
  const Proportions p = ProportionsOf(look.build);
  const Clothes c = ClothesOf(look);
  auto* person = GameObject::Create(name, parent);
  person->AddComponent<MeshGroup>();
  const float hip = (kThigh + kShin + kSole) * p.h;

  auto* hips = Limb(&person->transform(), "rootBone", {0.f, hip, 0.f});
  Paint pelvis;
  pelvis.Rounded({0.34f * p.w, 0.17f * p.h, 0.21f * p.w}, 0.04f, {0.f, 0.02f * p.h, 0.f});
  Draw(hips, "Pelvis", pelvis, c.bareLegs ? look.top : c.bottom);
  if (look.outfit == Outfit::Dress) {
    Paint skirt;
    skirt.Cylinder(0.2f * p.w, 0.42f * p.h, {0.f, -0.14f * p.h, 0.f});
    Draw(hips, "Skirt", skirt, look.top);
  }
  for (bool left : {true, false}) {
    auto* leg = Limb(&hips->transform(), left ? "leftLeg" : "rightLeg",
                     {(left ? -0.09f : 0.09f) * p.w, 0.f, 0.f});
    Leg(leg, look, c, p, left);
  }
  auto* torso = Limb(&hips->transform(), "torso", {0.f, 0.08f * p.h, 0.f});
  Torso(torso, look, c, p);
  auto* head = Limb(&torso->transform(), "head", {0.f, kTorso * p.h + 0.005f, 0.f});
  Head(head, look, p);
  for (bool left : {true, false}) {
    const float x = (0.19f * p.w + 0.055f * p.w) * (left ? -1.f : 1.f);
    auto* arm =
        Limb(&torso->transform(), left ? "leftArm" : "rightArm", {x, kTorso * p.h * 0.92f, 0.f});
    Arm(arm, look, c, p, left);
  }

  auto* limbs = person->AddComponent<Animation>();
  limbs->AddClips(*AnimContent::Clips("people"));
  limbs->clip = PersonPose::ClipOf(PersonPose::Pose::Stand);
  limbs->Play();  // its clips came after it was switched on
  auto* pose = person->AddComponent<PersonPose>();
  pose->limbs = limbs;
  pose->rootBone = hips;
  pose->hipHeight = hip;
  pose->lyingHeight = 0.12f * p.w + 0.01f;
  pose->sittingHeight = 0.09f * p.w + 0.02f;
  return person;
}

}  // namespace mc
