// Kind "carAccident": a slow car pulls out of a side street into the path of a fast one.
//   {"kind": "carAccident", "name": N, "at": CRASH POINT, "yaw": THE FAST CAR'S HEADING,
//    "timeDelay": s, "timeOfHit": s, "fastSpeed": m/s, "slowSpeed": m/s,
//    "victim": {...}, "camera": [shots]}
// The slow car comes from the fast car's right; both reach the crash point together.
#include "engine/core/GameObject.h"
#include "engine/motion/PathMover.h"
#include "game/missions/AccidentHandler.h"
#include "game/scenes/CarBuilder.h"
#include "game/scenes/MissionProps.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"
#include "game/scenes/levelcontent/MissionContent.h"

namespace mc {

namespace {
PathMover* Drive(GameObject* car, Transform& frame, Vector3 from, Vector3 to, float speed) {
  auto* mover = car->AddComponent<PathMover>();
  mover->SetPath(Path({frame.TransformPoint(from), frame.TransformPoint(to)}, false));
  mover->speed = speed;
  car->transform().SetPosition(frame.TransformPoint(from));
  car->transform().SetRotation(frame.rotation() * math::LookRotation(to - from));
  return mover;
}
}  // namespace

void BuildCarAccident(const LevelContentItem& item) {
  item.AllowFields({"name", "at", "yaw", "timeDelay", "timeOfHit", "fastSpeed", "slowSpeed",
                    "victim", "camera"});
  const ContentNode& node = item.item();
  GameObject* root = MissionRoot(item);
  Transform& frame = root->transform();
  auto* crash = root->AddComponent<AccidentHandler>();
  crash->timeDelay = NumberOf(node, "timeDelay", 1.f, 0.f, 30.f);
  crash->timeOfHit = NumberOf(node, "timeOfHit", 2.5f, 0.1f, 30.f);
  const float fastSpeed = NumberOf(node, "fastSpeed", 15.f, 2.f, 40.f);
  const float slowSpeed = NumberOf(node, "slowSpeed", 6.f, 1.f, 20.f);
  crash->cutSceneCam = BuildMissionCamera(item, root, true);

  CarLook fastLook, slowLook;
  fastLook.kind = CarKind::Sedan;
  fastLook.paint = {0.8f, 0.15f, 0.12f, 1.f};
  slowLook.kind = CarKind::Hatchback;
  slowLook.paint = {0.95f, 0.9f, 0.75f, 1.f};
  const CarSize fast = CarSizeOf(fastLook.kind), slow = CarSizeOf(slowLook.kind);
  // The fast car's bumper meets the slow car's flank at the crash point.
  const float fastStop = -(fast.length * 0.5f + slow.width * 0.5f);
  GameObject* fastCar = BuildCar(fastLook, "FastCar", &frame);
  PathMover* fastDrive = Drive(
      fastCar, frame, {0.f, 0.f, fastStop - fastSpeed * (crash->timeDelay + crash->timeOfHit)},
      {0.f, 0.f, fastStop}, fastSpeed);
  fastDrive->playOnStart = true;
  GameObject* slowCar = BuildCar(slowLook, "SlowCar", &frame);
  Drive(slowCar, frame, {slowSpeed * crash->timeOfHit, 0.f, 0.f}, {0.f, 0.f, 0.f}, slowSpeed);
  crash->fastCar = fastCar;
  crash->slowCar = slowCar;

  GameObject* sparks = BuildSparks(&frame, "HitParticle", {0.f, 0.7f, -slow.width * 0.5f});
  sparks->SetActive(false);
  crash->hitParticle = sparks;

  // What is left: both cars crumpled where they met, one knocked askew.
  auto* wreck = GameObject::Create("Wreck", &frame);
  CarLook wrecked = fastLook;
  wrecked.damaged = true;
  GameObject* w1 = BuildCar(wrecked, "Car1", &wreck->transform());
  w1->transform().SetLocalPosition({0.3f, 0.f, fastStop + 0.2f});
  w1->transform().SetLocalRotation(math::Euler(0.f, 12.f, 0.f));
  wrecked = slowLook;
  wrecked.damaged = true;
  GameObject* w2 = BuildCar(wrecked, "Car2", &wreck->transform());
  w2->transform().SetLocalPosition({-0.8f, 0.f, 0.6f});
  w2->transform().SetLocalRotation(math::Euler(0.f, -70.f, 0.f));
  for (GameObject* car : {w1, w2}) AddSolidBox(car, {1.8f, 1.4f, 4.2f}, {0.f, 0.7f, 0.f});
  wreck->SetActive(false);
  crash->damagedCar = wreck;

  GameObject* victim = BuildMissionVictim(item, node["victim"], root, "Victim");
  crash->dummySpot = victim;
  crash->dyingPerson = victim->transform().GetChild(1)->gameObject();
}

}  // namespace mc
