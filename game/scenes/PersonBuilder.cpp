/*
 * Turns a PersonLook into a posed, animated person. The outfit picks the model file, the look is
 * mapped to colours by material slot, and the build gives three factors that stretch the placed
 * parts. BuildPerson runs these steps in order and then wires the Animation to the PersonPose. The
 * limb lengths here restate those of the models, and both the hip height and PersonHeightOf are
 * computed from them, so a model with other lengths needs them changed too.
 */
#include "game/scenes/PersonBuilder.h"

#include <string>

#include "engine/anim/AnimContent.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshGroup.h"
#include "engine/render/MeshRenderer.h"
#include "game/citylife/PersonPose.h"

namespace mc {

namespace {

constexpr Color kShirtWhite{0.93f, 0.93f, 0.92f, 1.f};
constexpr Color kVestOrange{0.98f, 0.48f, 0.10f, 1.f};
constexpr Color kReflective{0.95f, 0.92f, 0.35f, 1.f};
constexpr Color kMask{0.09f, 0.09f, 0.10f, 1.f};

struct Proportions {
  float w = 1.f;     // widths and depths
  float h = 1.f;     // lengths
  float head = 1.f;  // head size
};

// Average falls out of the switch to the defaults, which are all 1. There is no default case, so a
// compiler that checks switches over enums can point out a new build that was not given
// proportions.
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

// Limb lengths of the authored people at h = 1.
constexpr float kThigh = 0.43f, kShin = 0.41f, kSole = 0.06f;
constexpr float kTorso = 0.54f, kNeck = 0.08f, kHead = 0.23f;

// Uniforms have a model of their own (content/models/person_<outfit>.glb); every other outfit
// is the casual model in the person's colours.
std::string ModelOf(Outfit outfit) {
  switch (outfit) {
    case Outfit::Police:
      return "person_police";
    case Outfit::Medic:
      return "person_medic";
    case Outfit::Firefighter:
      return "person_firefighter";
    default:
      return "person_casual";
  }
}

// Derived from the model name so that the two cannot disagree: an outfit given its own model in
// ModelOf counts as a uniform at once.
bool Uniformed(Outfit outfit) {
  return ModelOf(outfit) != "person_casual";
}

// A build is the same parts at its own proportions: the joints below the hips moved, the meshes
// scaled, so every person of a model stays one set of parts for the renderer.
void Proportioned(Transform& limb, const Proportions& p) {
  for (int i = 0; i < limb.childCount(); ++i) {
    Transform* t = limb.GetChild(i);
    if (t->gameObject()->GetComponent<MeshRenderer>()) {
      // The head has a factor of its own, the same along every axis, so a child's head stays large
      // for its body and a broad person's is not squashed.
      t->SetLocalScale(limb.gameObject()->name == "head" ? Vector3{p.head}
                                                         : Vector3{p.w, p.h, p.w});
    } else {
      t->SetLocalPosition(t->localPosition() * Vector3{p.w, p.h, p.w});
      Proportioned(*t, p);
    }
  }
}

// A balaclava (criminals): the head dark, its eyes showing through.
void Masked(Transform& hips, const PersonLook& look) {
  // The path is relative to the hips. A model without that part is left unmasked rather than
  // refused.
  Transform* head = hips.Find("torso/head");
  if (!head) return;
  for (MeshRenderer* r : head->gameObject()->GetComponentsInChildren<MeshRenderer>(true))
    r->material.color = r->gameObject()->name == "head:seam" ? look.skin : kMask;
}

}  // namespace

// Later entries overwrite earlier ones, so the order matters: skin, hair and shoes go in for
// everyone, then the clothes, then what is special to the outfit.
ModelAsset::Recolour PersonColours(const PersonLook& look) {
  ModelAsset::Recolour c{{"skin", look.skin},
                         {"hair", look.hairStyle == HairStyle::Bald ? look.skin : look.hair},
                         {"shoes", look.shoes}};
  // A uniform keeps the colours it was made in.
  if (Uniformed(look.outfit)) return c;
  c["top"] = look.top;
  c["bottom"] = look.bottom;
  switch (look.outfit) {
    case Outfit::Suit:
      c["detail"] = kShirtWhite;
      break;
    case Outfit::Dress:
      c["bottom"] = look.top;  // one piece
      break;
    case Outfit::Hoodie:
      // Replaces the hair entry set above, for a bald person too, since the same slot now stands
      // for the hood.
      c["hair"] = look.top;  // the hood up
      break;
    case Outfit::Worker:
      c["top"] = kVestOrange;
      c["detail"] = kReflective;
      break;
    default:
      c["detail"] = look.top;
      break;
  }
  return c;
}

// Matches exactly, capitals included, so "Slim" is not found. An unknown name gives an empty
// optional, and the caller decides what that means.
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
  // Tries the table in order, so a new outfit needs only one more entry here to be known by name.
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
  // The body lengths add up to 1.60 and the head to 0.23, so Average stands 1.83. Child comes to
  // 1.60 * 0.66 + 0.23 * 0.86, about 1.25. The head is kept outside the bracket because
  // Proportioned scales it by its own factor.
  return (kThigh + kShin + kSole + kTorso + 0.08f + kNeck) * p.h + kHead * p.head;
}

GameObject* BuildPerson(const PersonLook& look, const std::string& name, Transform* parent) {
  const Proportions p = ProportionsOf(look.build);
  const std::string file = ModelOf(look.outfit);
  const ModelAsset::Ptr model = ModelAsset::Get(file);
  const int rootNode = model->FindNode("rootBone");
  // Checked before the person is created, so a model without hips leaves no empty object in the
  // scene.
  if (rootNode < 0) throw ModelError(file + ".glb: no part \"rootBone\"");
  auto* person = GameObject::Create(name, parent);
  person->AddComponent<MeshGroup>();
  ModelAsset::PlaceOptions options;
  options.recolour = PersonColours(look);
  options.skinned = true;
  GameObject* hips = model->PlaceNode(rootNode, &person->transform(), options);
  Proportioned(hips->transform(), p);
  if (look.mask) Masked(hips->transform(), look);
  // The hips were placed where the model has them and Proportioned did not move them. This lifts
  // them by the scaled leg length so the soles meet the ground: 0.90 for Average, 0.594 for Child.
  const float hip = (kThigh + kShin + kSole) * p.h;
  hips->transform().SetLocalPosition({0.f, hip, 0.f});

  auto* limbs = person->AddComponent<Animation>();
  limbs->AddClips(*AnimContent::Clips("people"));
  limbs->clip = PersonPose::ClipOf(PersonPose::Pose::Stand);
  limbs->Play();  // its clips came after it was switched on
  auto* pose = person->AddComponent<PersonPose>();
  pose->limbs = limbs;
  pose->rootBone = hips;
  pose->hipHeight = hip;
  // These two follow the width factor, not the length, as a body's depth decides how high the hips
  // rest when it is down. Lying gives 0.13 for Average and 0.154 for Broad.
  pose->lyingHeight = 0.12f * p.w + 0.01f;
  pose->sittingHeight = 0.09f * p.w + 0.02f;
  return person;
}

}  // namespace mc
