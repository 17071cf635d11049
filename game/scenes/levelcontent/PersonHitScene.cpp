// Kind "personHit": a pedestrian crosses the street and is knocked down by a car.
//   {"kind": "personHit", "name": N, "at": HIT POINT, "yaw": THE CAR'S HEADING,
//    "walkingDelay": s, "hitDelay": s, "walkSpeed": m/s, "carSpeed": m/s,
//    "victim": {"person": GROUP, "destination": NAME, ...}, "camera": [shots]}
// The walker sets off from the pavement on the car's right and reaches the hit point as the car
// does; afterwards a police car stands by.
#include "engine/anim/AnimContent.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/motion/PathMover.h"
#include "game/missions/KnockedDown.h"
#include "game/missions/PersonHitHandler.h"
#include "game/scenes/CarBuilder.h"
#include "game/scenes/CarriedPersons.h"
#include "game/scenes/MissionProps.h"
#include "game/scenes/PersonBuilder.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"
#include "game/scenes/levelcontent/MissionContent.h"

namespace mc {

void BuildPersonHit(const LevelContentItem& item) {
  item.AllowFields({"name", "at", "yaw", "walkingDelay", "hitDelay", "walkSpeed", "carSpeed",
                    "victim", "camera"});
  const ContentNode& node = item.item();
  GameObject* root = MissionRoot(item);
  Transform& frame = root->transform();
  const float walkingDelay = NumberOf(node, "walkingDelay", 1.f, 0.f, 30.f);
  const float hitDelay = NumberOf(node, "hitDelay", 3.f, 0.5f, 30.f);
  const float walkSpeed = NumberOf(node, "walkSpeed", 2.f, 0.3f, 4.f);
  const float carSpeed = NumberOf(node, "carSpeed", 11.f, 2.f, 30.f);

  auto* hit = root->AddComponent<PersonHitHandler>();
  hit->walkingDelay = walkingDelay;
  hit->hitDelay = hitDelay;
  hit->cutSceneCam = BuildMissionCamera(item, root, true);

  GameObject* victim = BuildMissionVictim(item, node["victim"], root, "Victim");
  hit->pickingSpot = victim;
  hit->realInjuredPerson = victim->transform().GetChild(1)->gameObject();

  // The walker crosses from the car's right to its left, at the hit point when the car is.
  const std::string group = node["victim"]["person"].String();
  GameObject* walker = BuildPerson(PersonGroupLook(group), "Walker", &frame);
  if (auto* clips = walker->GetComponent<Animation>()) {
    clips->writeLimbs = false;
    clips->playAutomatically = false;
  }
  auto* gait = walker->AddComponent<Animator>(AnimContent::Controller("person"));
  gait->applyRootMotion = false;
  if (Transform* hips = walker->transform().Find("rootBone"))
    walker->AddComponent<KnockedDown>()->hips = hips->gameObject();
  const float walked = walkSpeed * hitDelay;
  auto* steps = walker->AddComponent<PathMover>();
  steps->SetPath(Path(
      {frame.TransformPoint({walked, 0.f, 0.f}), frame.TransformPoint({-9.f, 0.f, 0.f})}, false));
  steps->speed = walkSpeed;
  walker->transform().SetLocalPosition({walked, 0.f, 0.f});
  walker->transform().SetLocalRotation(math::Euler(0.f, -90.f, 0.f));
  hit->walkingPerson = walker;

  // The car comes up the lane and stops on the spot, its wheels rolling till then.
  CarLook look;
  look.paint = {0.2f, 0.35f, 0.7f, 1.f};
  GameObject* car = BuildCar(look, "Car", &frame);
  const float stop = -(CarSizeOf(look.kind).length * 0.5f + 0.3f);
  const float travelled = carSpeed * (walkingDelay + hitDelay);
  auto* drive = car->AddComponent<PathMover>();
  drive->SetPath(Path(
      {frame.TransformPoint({0.f, 0.f, stop - travelled}), frame.TransformPoint({0.f, 0.f, stop})},
      false));
  drive->speed = carSpeed;
  drive->playOnStart = true;
  car->transform().SetLocalPosition({0.f, 0.f, stop - travelled});
  for (Animation* wheel : car->GetComponentsInChildren<Animation>(true))
    hit->wheelAnims.push_back(wheel);

  // Kept away during the cut scene, by the car afterwards.
  CarLook police;
  police.kind = CarKind::Police;
  police.sirensOn = true;
  GameObject* patrol = BuildCar(police, "PoliceCar", &frame);
  patrol->transform().SetLocalPosition({4.5f, 0.f, -9.f});
  patrol->transform().SetLocalRotation(math::Euler(0.f, -25.f, 0.f));
  AddSolidBox(patrol, {1.9f, 1.5f, 4.5f}, {0.f, 0.75f, 0.f});
  hit->trafficCar = patrol;
}

}  // namespace mc
