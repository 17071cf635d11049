// Kind "criminals": two criminals shoot a civilian and run off; then the rescue, and later (on a
// cue of the level) the fade that brings out the criminals and a second person to rescue.
//   {"kind": "criminals", "name": N, "at": WHERE THE CRIMINALS STAND, "yaw": ...,
//    "delayTime": s, "fadeAmount": a, "fadeDelay": s, "criminals": NAME OF THEIR GROUP,
//    "getaway": [x, y, z], "first": {victim}, "second": {victim with its own "at"},
//    "camera": [shots]}
// The civilian stands where the first person lies afterwards; the criminals run to "getaway"
// (in the mission's frame).
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/motion/PathMover.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/missions/TriosLevelHandler.h"
#include "game/scenes/CarriedPersons.h"
#include "game/scenes/PersonBuilder.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"
#include "game/scenes/levelcontent/LevelScene.h"
#include "game/scenes/levelcontent/MissionContent.h"

namespace mc {

namespace {

GameObject* Criminal(Transform* parent, const std::string& name, Color top) {
  PersonLook look;
  look.outfit = Outfit::Hoodie;
  look.mask = true;
  look.top = top;
  look.bottom = {0.12f, 0.12f, 0.14f, 1.f};
  GameObject* criminal = BuildPerson(look, name, parent);
  // A pistol in the right hand.
  if (Transform* hand = criminal->transform().Find("rootBone/torso/rightArm")) {
    auto* gun = GameObject::Create("Pistol", hand);
    gun->transform().SetLocalPosition({0.f, -0.62f, 0.12f});
    gun->AddComponent<MeshRenderer>(Mesh::Box({0.06f, 0.12f, 0.24f}),
                                    Material{{0.08f, 0.08f, 0.09f, 1.f}});
  }
  return criminal;
}

}  // namespace

void BuildCriminals(const LevelContentItem& item) {
  item.AllowFields({"name", "at", "yaw", "delayTime", "fadeAmount", "fadeDelay", "criminals",
                    "getaway", "first", "second", "camera"});
  const ContentNode& node = item.item();
  GameObject* root = MissionRoot(item);
  Transform& frame = root->transform();
  auto* trios = root->AddComponent<TriosLevelHandler>();
  trios->delayTime = NumberOf(node, "delayTime", 5.f, 0.f, 60.f);
  trios->fadeAmount = NumberOf(node, "fadeAmount", 0.05f, 0.01f, 1.f);
  trios->fadeDelay = NumberOf(node, "fadeDelay", 0.04f, 0.f, 1.f);
  trios->cutSceneCam = BuildMissionCamera(item, root, false);
  if (item.scene()) trios->blackImage = item.scene()->blackFade;
  item.Link(node["criminals"], {"enemies"},
            [trios](GameObject* group) { trios->realCriminals = group; });

  GameObject* first = BuildMissionVictim(item, node["first"], root, "Victim");
  trios->pickingPosition1 = first;
  trios->realCivilian = first->transform().GetChild(1)->gameObject();
  if (node.Has("second")) {
    if (!node["second"].Has("at")) node["second"].Fail("an 'at' of its own for the second person");
    GameObject* second = BuildMissionVictim(item, node["second"], root, "Victim2");
    trios->pickingPosition2 = second;
    trios->realCivilian2 = second->transform().GetChild(1)->gameObject();
  }

  // The civilian, standing where the first person will lie, facing the criminals.
  auto* civilians = GameObject::Create("DummyCivilians", &frame);
  GameObject* civilian = BuildPerson(PersonGroupLook(node["first"]["person"].String()), "Civilian",
                                     &civilians->transform());

  // Two criminals, guns up, who run for it after the shot.
  auto* criminals = GameObject::Create("DummyCriminals", &frame);
  const Vector3 getaway = node.Has("getaway") ? node["getaway"].Vec3() : Vector3{0.f, 0.f, 30.f};
  const Color tops[] = {{0.25f, 0.25f, 0.28f, 1.f}, {0.35f, 0.12f, 0.12f, 1.f}};
  std::vector<GameObject*> pair;
  for (int i = 0; i < 2; ++i) {
    const Vector3 from{i == 0 ? -0.8f : 0.8f, 0.f, 0.f};
    GameObject* c = Criminal(&criminals->transform(), "Criminal" + std::to_string(i), tops[i]);
    c->transform().SetLocalPosition(from);
    auto* run = c->AddComponent<PathMover>();
    run->SetPath(Path({frame.TransformPoint(from), frame.TransformPoint(getaway + from)}, false));
    run->speed = 5.5f;
    pair.push_back(c);
  }
  // Once the first volume stands where the level puts it.
  Transform* mission = &frame;
  item.Later([mission, first, civilian, pair] {
    const Vector3 spot = first->transform().TransformPoint({0.f, 0.f, 1.4f});
    civilian->transform().SetPosition(spot);
    const Vector3 toThem = mission->position() - spot;
    if (glm::length(Vector3{toThem.x, 0.f, toThem.z}) > 0.1f)
      civilian->transform().SetRotation(math::LookRotation({toThem.x, 0.f, toThem.z}));
    for (GameObject* c : pair) {
      const Vector3 face = spot - c->transform().position();
      c->transform().SetRotation(math::LookRotation({face.x, 0.f, face.z}));
    }
  });
  criminals->SetActive(false);
  trios->dummyCriminals = criminals;
  trios->dummyCivilians = civilians;
}

}  // namespace mc
