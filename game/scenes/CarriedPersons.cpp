/*
 * Gives a rescued person two models: the one waiting in the level, which the caller brings, and a
 * hidden one lying across the robot's forearms. A table of member pointers ties a group's name to
 * its slots in the person switcher, so registration needs no branch per level. RegisterPersonGroup
 * first files the waiting model, then finds or makes the anchor on the robot's torso and builds
 * the carried people under it from the group's look. The filled slots themselves tell a later call
 * what is already done.
 */
#include "game/scenes/CarriedPersons.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/hero/PersonSwitchingHandler.h"
#include "game/missions/ShowAlongside.h"
#include "game/scenes/levelcontent/LevelScene.h"

namespace mc {

namespace {

using Field = Ref<GameObject> PersonSwitchingHandler::*;

// The slots are pointers to members of the switcher, applied as persons->*g->inHand. A null lying2
// marks a group with one lying slot, so it has to be tested before it is applied.
struct Group {
  const char* name;
  Field lying1, lying2, inHand;
};

const Group kGroups[] = {
    {"level1", &PersonSwitchingHandler::level1LyingPerson, nullptr,
     &PersonSwitchingHandler::level1PersonInHand},
    {"level2", &PersonSwitchingHandler::level2LyingPerson, nullptr,
     &PersonSwitchingHandler::level2PersonInHand},
    {"level3", &PersonSwitchingHandler::level3LyingPerson, nullptr,
     &PersonSwitchingHandler::level3PersonInHand},
    {"level4", &PersonSwitchingHandler::level4LyingPerson, nullptr,
     &PersonSwitchingHandler::level4PersonInHand},
    {"level5", &PersonSwitchingHandler::level5LyingPerson, nullptr,
     &PersonSwitchingHandler::level5PersonInHand},
    {"level6", &PersonSwitchingHandler::level6LyingPerson, nullptr,
     &PersonSwitchingHandler::level6PersonInHand},
    {"level8", &PersonSwitchingHandler::level8LyingPerson, nullptr,
     &PersonSwitchingHandler::level8PersonInHand},
    {"level9", &PersonSwitchingHandler::level9LyingPerson, nullptr,
     &PersonSwitchingHandler::level9PersonInHand},
    {"level13", &PersonSwitchingHandler::level13LyingPerson, nullptr,
     &PersonSwitchingHandler::level13PersonInHand},
    {"level14", &PersonSwitchingHandler::level14LyingPerson1,
     &PersonSwitchingHandler::level14LyingPerson2, &PersonSwitchingHandler::level14PersonInHand},
    {"level15", &PersonSwitchingHandler::level15LyingPerson1,
     &PersonSwitchingHandler::level15LyingPerson2, &PersonSwitchingHandler::level15PersonInHand},
    {"level16", &PersonSwitchingHandler::level16LyingPerson1,
     &PersonSwitchingHandler::level16LyingPerson2, &PersonSwitchingHandler::level16PersonInHand},
};

// The whole name must match, case included; an unknown one gives null. The pointer leads into the
// constant table and so stays valid.
const Group* FindGroup(std::string_view name) {
  for (const Group& g : kGroups)
    if (name == g.name) return &g;
  return nullptr;
}

Color Rgb(float r, float g, float b) {
  return {r, g, b, 1.f};
}

// Without a rootBone the hips are taken to be 0.86 above the person's origin.
float HipHeight(const GameObject* person) {
  const Transform* hips = person->transform().Find("rootBone");
  return hips ? hips->localPosition().y : 0.86f;
}

}  // namespace

// Filled on the first call and kept, so the reference stays valid; the order is that of the table.
const std::vector<std::string>& PersonGroupNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Group& g : kGroups) out.emplace_back(g.name);
    return out;
  }();
  return names;
}

bool IsPersonGroup(std::string_view group) {
  return FindGroup(group) != nullptr;
}

// level14 and level15 have two lying slots but still give 1 here: their people are registered one
// by one, and the carried model holds one person. Unknown names give 1 too.
int PeopleWaitingIn(std::string_view group) {
  return group == "level16" ? 2 : 1;
}

// A name without a branch keeps the default PersonLook. The index matters to level14, level15 and
// level16 alone, where 0 is the first person and any other value the second.
PersonLook PersonGroupLook(std::string_view group, int index) {
  PersonLook look;
  if (group == "level1") {  // the petrol station's attendant
    look.outfit = Outfit::Worker;
  } else if (group == "level2") {  // the pedestrian hit by a car
    look.hairStyle = HairStyle::Long;
    look.top = Rgb(0.15f, 0.6f, 0.62f);
    look.hair = Rgb(0.45f, 0.28f, 0.12f);
  } else if (group == "level3") {  // the ambulance's patient, in a gown
    look.top = look.bottom = Rgb(0.62f, 0.76f, 0.9f);
    look.shoes = Rgb(0.85f, 0.85f, 0.85f);
    look.hairStyle = HairStyle::Bald;
    look.skin = Rgb(0.72f, 0.52f, 0.4f);
  } else if (group == "level4") {  // trapped on the burning roof
    look.outfit = Outfit::Suit;
    look.skin = Rgb(0.55f, 0.38f, 0.26f);
  } else if (group == "level5") {  // the dying driver
    look.top = Rgb(0.55f, 0.55f, 0.58f);
    look.bottom = Rgb(0.25f, 0.2f, 0.15f);
    look.build = PersonBuild::Broad;
  } else if (group == "level6" || group == "level8") {  // shot by the criminals
    look.outfit = group == "level6" ? Outfit::Dress : Outfit::Hoodie;
    look.top = group == "level6" ? Rgb(0.8f, 0.3f, 0.45f) : Rgb(0.3f, 0.5f, 0.25f);
    look.hairStyle = HairStyle::Long;
  } else if (group == "level9" || group == "level13") {  // the wounded officers
    look.outfit = Outfit::Police;
    look.build = group == "level9" ? PersonBuild::Broad : PersonBuild::Average;
    look.skin = group == "level9" ? Rgb(0.87f, 0.68f, 0.55f) : Rgb(0.45f, 0.3f, 0.2f);
  } else if (group == "level14" || group == "level15") {  // the hostages, in their office clothes
    look.outfit = group == "level14" ? Outfit::Casual : Outfit::Suit;
    look.top = Rgb(0.85f, 0.82f, 0.72f);
    look.hair = index == 0 ? Rgb(0.2f, 0.14f, 0.1f) : Rgb(0.7f, 0.55f, 0.25f);
  } else if (group == "level16") {  // two drivers off the ring road
    look.top = index == 0 ? Rgb(0.7f, 0.2f, 0.2f) : Rgb(0.2f, 0.3f, 0.6f);
    look.hairStyle = index == 0 ? HairStyle::Short : HairStyle::Long;
  }
  return look;
}

// Null without a robot or a torso. An anchor found on the torso is reused, so the groups carried
// by one robot share it.
GameObject* CarryAnchorOf(GameObject* robot) {
  if (!robot) return nullptr;
  Transform* torso = robot->transform().Find("rootBone/torso");
  if (!torso) return nullptr;
  if (Transform* existing = torso->Find("CarryAnchor")) return existing->gameObject();
  // The carry pose holds the arms out, 75 degrees up from hanging: the person rests across the
  // forearms, its back on them.
  const Transform* arm = torso->Find("leftArm");
  const Transform* hand = torso->Find("leftArm/Hand");
  const float shoulder = arm ? arm->localPosition().y : 0.7f;
  // The hand hangs below the shoulder, so its local y is negative and the sign is turned; the rest
  // point lies at 80 percent of that length.
  const float reach = hand ? -hand->localPosition().y * 0.8f : 0.6f;
  auto* anchor = GameObject::Create("CarryAnchor", torso);
  // 0.26 and 0.97 are the cosine and sine of 75 degrees: the raised arm drops by the one and
  // reaches forward by the other. With the fallbacks 0.7 and 0.6 the anchor lands at y = 0.7 -
  // 0.156 + 0.24 = 0.784 and z = 0.582.
  anchor->transform().SetLocalPosition({0.f, shoulder - 0.26f * reach + 0.24f, 0.97f * reach});
  return anchor;
}

// The lying slot is filled before the robot is looked up, so the waiting model is registered even
// when there is no robot to carry it. Once the group's lying slots are taken, a further waiting
// model changes nothing in them. A holder is required as soon as the carried model is built.
void RegisterPersonGroup(const LevelScene* scene, std::string_view group, GameObject* waiting,
                         Transform* holder) {
  const Group* g = FindGroup(group);
  if (!g || !scene || !scene->persons) return;
  PersonSwitchingHandler* persons = scene->persons.get();
  if (!(persons->*g->lying1))
    persons->*g->lying1 = waiting;
  else if (g->lying2 && !(persons->*g->lying2))
    persons->*g->lying2 = waiting;
  // A second registration of the group ends here. If an earlier call found no anchor, the slot is
  // still empty and this call tries again.
  if (persons->*g->inHand) return;
  GameObject* anchor = CarryAnchorOf(scene->PlayedRobot());
  if (!anchor) return;

  // In the robot's rig, so that it rides with the arms and goes with the robot; it leaves with
  // the level's content.
  auto* carried = GameObject::Create("Carried_" + std::string(group), &anchor->transform());
  carried->SetActive(false);
  // One RemoveAlongside per holder collects the carried models of all groups registered with it.
  auto* owner = holder->gameObject()->GetComponent<RemoveAlongside>();
  if (!owner) owner = holder->gameObject()->AddComponent<RemoveAlongside>();
  owner->companions.push_back(carried);
  for (int i = 0; i < PeopleWaitingIn(group); ++i) {
    GameObject* person =
        BuildPerson(PersonGroupLook(group, i), "Person" + std::to_string(i), &carried->transform());
    // Across the arms, face up, head to the robot's right; a second one rests on the first.
    person->transform().SetLocalRotation(math::LookRotation(math::Up, math::Right));
    // Turned on its back, the person's height runs along +X, so moving it back by the hip height
    // puts the hips over the anchor. The second person lies 0.26 higher.
    person->transform().SetLocalPosition({-HipHeight(person), 0.26f * static_cast<float>(i), 0.f});
  }
  persons->*g->inHand = carried;
}

}  // namespace mc
