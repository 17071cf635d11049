// Kind "ambulanceBreakdown": an ambulance on its way stutters and breaks down, its crew out
// with the patient.
//   {"kind": "ambulanceBreakdown", "name": N, "at": WHERE IT HALTS, "yaw": ITS HEADING,
//    "speed": m/s, "victim": {...}, "camera": [shots]}
#include "engine/core/GameObject.h"
#include "engine/motion/PathMover.h"
#include "game/missions/AmbulanceHandler.h"
#include "game/scenes/CarBuilder.h"
#include "game/scenes/MissionProps.h"
#include "game/scenes/PersonBuilder.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"
#include "game/scenes/levelcontent/MissionContent.h"

namespace mc {

namespace {
// The ambulance's motion before it halts: five seconds, and twice 0.2 s between its stutters.
constexpr float kSecondsOnTheMove = 5.f + 0.2f + 0.2f;
}  // namespace

void BuildAmbulanceBreakdown(const LevelContentItem& item) {
  item.AllowFields({"name", "at", "yaw", "speed", "victim", "camera"});
  const ContentNode& node = item.item();
  GameObject* root = MissionRoot(item);
  Transform& frame = root->transform();
  auto* breakdown = root->AddComponent<AmbulanceHandler>();
  const float speed = NumberOf(node, "speed", 8.f, 1.f, 30.f);
  breakdown->cutSceneCam = BuildMissionCamera(item, root, true);

  CarLook look;
  look.kind = CarKind::Ambulance;
  look.sirensOn = true;
  GameObject* moving = BuildCar(look, "Ambulance", &frame);
  const float start = -speed * kSecondsOnTheMove;
  moving->transform().SetLocalPosition({0.f, 0.f, start});
  auto* mover = moving->AddComponent<PathMover>();
  mover->SetPath(Path(
      {frame.TransformPoint({0.f, 0.f, start}), frame.TransformPoint({0.f, 0.f, 40.f})}, false));
  mover->speed = speed;
  mover->playOnStart = true;
  // The engine already smokes on the way.
  BuildSmoke(&moving->transform(), "EngineSmoke", {0.f, 2.4f, 2.1f}, 0.35f);
  breakdown->ambulance = mover;

  // Where it stands: lights out, its bonnet smoking, the doors at the back open on the crew.
  look.sirensOn = false;
  GameObject* parked = BuildCar(look, "BrokenDownAmbulance", &frame);
  BuildSmoke(&parked->transform(), "BonnetSmoke", {0.f, 2.4f, 2.2f}, 0.7f);
  AddSolidBox(parked, {2.f, 2.3f, 5.2f}, {0.f, 1.15f, 0.f});
  parked->SetActive(false);
  breakdown->dummyAmbulance = parked;

  PersonLook medic;
  medic.outfit = Outfit::Medic;
  GameObject* driver = BuildPerson(medic, "Driver", &frame);
  driver->transform().SetLocalPosition({1.8f, 0.f, -3.4f});
  driver->transform().SetLocalRotation(math::Euler(0.f, 200.f, 0.f));
  BuildStretcher(&driver->transform(), "Stretcher", {-1.2f, 0.f, 0.8f});
  driver->SetActive(false);
  breakdown->ambulanceDriver = driver;

  GameObject* victim = BuildMissionVictim(item, node["victim"], root, "Victim");
  breakdown->pickingSpot = victim;
  breakdown->patient = victim->transform().GetChild(1)->gameObject();
}

}  // namespace mc
