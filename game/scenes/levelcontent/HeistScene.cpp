// Kind "heist": criminals hold up the police station; a wounded officer waits to be found.
//   {"kind": "heist", "name": N, "at": THE STATION'S FRONT, "yaw": ..., "criminals": NAME,
//    "victim": {...}}
// Police cars stand across the yard, their lights going, smoke comes from the door; the
// wounded officer's volume shows when the level's cue calls ShowPickingPosition.
#include "engine/core/GameObject.h"
#include "game/missions/HiestHandler.h"
#include "game/scenes/CarBuilder.h"
#include "game/scenes/MissionProps.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"
#include "game/scenes/levelcontent/MissionContent.h"

namespace mc {

void BuildHeist(const LevelContentItem& item) {
  item.AllowFields({"name", "at", "yaw", "criminals", "victim"});
  const ContentNode& node = item.item();
  GameObject* root = MissionRoot(item);
  Transform& frame = root->transform();
  auto* heist = root->AddComponent<HiestHandler>();
  item.Link(node["criminals"], {"enemies"}, [heist](GameObject* group) {
    heist->realCriminals = group;
    group->SetActive(false);  // brought out by the heist as the level starts
  });

  CarLook police;
  police.kind = CarKind::Police;
  police.sirensOn = true;
  const struct {
    Vector3 at;
    float yaw;
  } cars[] = {{{-7.f, 0.f, 2.f}, 60.f}, {{6.5f, 0.f, 3.5f}, -50.f}};
  for (const auto& c : cars) {
    GameObject* car = BuildCar(police, "PoliceCar", &frame);
    car->transform().SetLocalPosition(c.at);
    car->transform().SetLocalRotation(math::Euler(0.f, c.yaw, 0.f));
    AddSolidBox(car, {1.9f, 1.5f, 4.5f}, {0.f, 0.75f, 0.f});
  }
  BuildSmoke(&frame, "DoorSmoke", {0.f, 2.5f, -7.f}, 0.8f);

  heist->pickingPosition = BuildMissionVictim(item, node["victim"], root, "Victim");
}

}  // namespace mc
