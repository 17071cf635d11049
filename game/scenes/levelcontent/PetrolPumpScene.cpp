// Kind "petrolPumpBlast": a pump explodes beside the car being filled up.
//   {"kind": "petrolPumpBlast", "name": N, "at": THE PUMP, "yaw": ..., "victim": {...},
//    "camera": [shots]}
// The car stands along the pump island, on the side ahead of the pump.
#include "engine/core/GameObject.h"
#include "game/missions/petrolPumpBlastHandler.h"
#include "game/scenes/CarBuilder.h"
#include "game/scenes/MissionProps.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"
#include "game/scenes/levelcontent/MissionContent.h"

namespace mc {

void BuildPetrolPumpBlast(const LevelContentItem& item) {
  item.AllowFields({"name", "at", "yaw", "victim", "camera"});
  const ContentNode& node = item.item();
  GameObject* root = MissionRoot(item);
  Transform& frame = root->transform();
  auto* blast = root->AddComponent<petrolPumpBlastHandler>();
  blast->cutSceneCam = BuildMissionCamera(item, root, true);

  GameObject* explosion = BuildExplosion(&frame, "Explosion", {0.f, 1.2f, 0.f}, 2.f);
  explosion->SetActive(false);
  blast->explosionParticles = explosion;

  const Vector3 bay{-1.f, 0.f, 2.4f};
  const Quaternion along = math::Euler(0.f, 90.f, 0.f);
  CarLook look;
  look.kind = CarKind::Taxi;
  GameObject* car = BuildCar(look, "Car", &frame);
  car->transform().SetLocalPosition(bay);
  car->transform().SetLocalRotation(along);
  blast->repairedCar = car;
  look.damaged = true;
  GameObject* burnt = BuildCar(look, "BurntCar", &frame);
  burnt->transform().SetLocalPosition(bay + Vector3{0.4f, 0.f, 0.5f});
  burnt->transform().SetLocalRotation(along * math::Euler(0.f, 14.f, 0.f));
  BuildFire(&burnt->transform(), "Flames", {0.f, 1.f, 0.f}, 0.8f);
  AddSolidBox(burnt, {1.8f, 1.4f, 4.4f}, {0.f, 0.7f, 0.f});
  burnt->SetActive(false);
  blast->damagedCar = burnt;

  blast->pickingSpot = BuildMissionVictim(item, node["victim"], root, "Victim");
}

}  // namespace mc
