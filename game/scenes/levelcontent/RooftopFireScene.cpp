// Kind "rooftopFire": a fire engine and an ambulance race to the burning tower, whose roof holds
// a trapped person.
//   {"kind": "rooftopFire", "name": N, "at": WHERE THEY PARK, "yaw": THEIR HEADING, "delay": s,
//    "speed": m/s, "fires": [{"at": ..., "size": s}], "victim": {...}, "camera": [shots]}
// The vehicles arrive along their heading and stand side by side at "at"; "fires" adds flames
// and smoke to the ones the tower already has.
#include "engine/core/GameObject.h"
#include "engine/motion/PathMover.h"
#include "game/missions/RoofTopFireHandler.h"
#include "game/scenes/CarBuilder.h"
#include "game/scenes/ContentFields.h"
#include "game/scenes/MissionProps.h"
#include "game/scenes/PersonBuilder.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"
#include "game/scenes/levelcontent/MissionContent.h"

namespace mc {

namespace {

// A vehicle that drives in along +Z to its parking spot and stops there.
GameObject* Arriving(Transform& frame, const CarLook& look, const std::string& name,
                     const Vector3& spot, float speed, float seconds) {
  GameObject* car = BuildCar(look, name, &frame);
  const Vector3 from = spot - Vector3{0.f, 0.f, speed * seconds};
  car->transform().SetLocalPosition(from);
  auto* mover = car->AddComponent<PathMover>();
  mover->SetPath(Path({frame.TransformPoint(from), frame.TransformPoint(spot)}, false));
  mover->speed = speed;
  mover->playOnStart = true;
  return car;
}

GameObject* Parked(Transform& frame, const CarLook& look, const std::string& name,
                   const Vector3& spot, const Vector3& box) {
  GameObject* car = BuildCar(look, name, &frame);
  car->transform().SetLocalPosition(spot);
  AddSolidBox(car, box, {0.f, box.y * 0.5f, 0.f});
  car->SetActive(false);
  return car;
}

}  // namespace

void BuildRooftopFire(const LevelContentItem& item) {
  item.AllowFields({"name", "at", "yaw", "delay", "speed", "fires", "victim", "camera"});
  const ContentNode& node = item.item();
  GameObject* root = MissionRoot(item);
  Transform& frame = root->transform();
  auto* fire = root->AddComponent<RoofTopFireHandler>();
  fire->delay = NumberOf(node, "delay", 7.f, 1.f, 60.f);
  const float speed = NumberOf(node, "speed", 12.f, 2.f, 30.f);
  fire->cutSceneCam = BuildMissionCamera(item, root, true);

  // In side by side before the cut scene ends.
  const float driving = std::max(fire->delay - 1.5f, 0.5f);
  const Vector3 engineSpot{-1.8f, 0.f, 0.f}, ambulanceSpot{2.2f, 0.f, -2.f};
  CarLook engine, ambulance;
  engine.kind = CarKind::FireEngine;
  ambulance.kind = CarKind::Ambulance;
  engine.sirensOn = ambulance.sirensOn = true;
  fire->dummyFireCar = Arriving(frame, engine, "ArrivingFireEngine", engineSpot, speed, driving);
  fire->dummyAmbulance =
      Arriving(frame, ambulance, "ArrivingAmbulance", ambulanceSpot, speed, driving);
  fire->realFireCar = Parked(frame, engine, "FireEngine", engineSpot, {2.4f, 2.9f, 8.2f});
  fire->realAmbulance = Parked(frame, ambulance, "Ambulance", ambulanceSpot, {2.f, 2.3f, 5.2f});

  // The crews at work and the people who stopped to look.
  auto* crew = GameObject::Create("Crew", &frame);
  const struct {
    Outfit outfit;
    Vector3 at;
    float yaw;
  } people[] = {{Outfit::Firefighter, {-4.2f, 0.f, 3.f}, 10.f},
                {Outfit::Firefighter, {-3.f, 0.f, 5.f}, -20.f},
                {Outfit::Medic, {4.2f, 0.f, -4.5f}, 30.f},
                {Outfit::Casual, {7.f, 0.f, 4.f}, -30.f},
                {Outfit::Suit, {8.f, 0.f, 2.5f}, -45.f}};
  for (const auto& p : people) {
    PersonLook look;
    look.outfit = p.outfit;
    GameObject* person = BuildPerson(look, "Person", &crew->transform());
    person->transform().SetLocalPosition(p.at);
    person->transform().SetLocalRotation(math::Euler(0.f, p.yaw, 0.f));
  }
  crew->SetActive(false);
  fire->characters = crew;

  if (node.Has("fires")) {
    ContentNode fires = node["fires"];
    for (std::size_t i = 0; i < fires.size(); ++i) {
      ContentNode f = fires[i];
      ExpectOnlyFields(f, {"at", "size"});
      Placement where = item.PlacementOf(f);
      const float size = NumberOf(f, "size", 1.5f, 0.2f, 6.f);
      Vector3 local = frame.InverseTransformPoint(where.position);
      BuildFire(&frame, "Fire", local, size);
      BuildSmoke(&frame, "Smoke", local + Vector3{0.f, 1.f, 0.f}, size);
    }
  }

  fire->pickingPoint = BuildMissionVictim(item, node["victim"], root, "Victim");
}

}  // namespace mc
