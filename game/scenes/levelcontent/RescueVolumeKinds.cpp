// Kinds "pickUpVolume", "finalSpot", "dropOff" and "cue": the places a rescue runs through.
//   {"kind": "pickUpVolume", "name": N, "person": GROUP, "destination": NAME, ...}  a person
//       waiting at the level's pick-up point (or at its own "at"); "hidden" keeps it for a cue
//   {"kind": "finalSpot", "name": N, "at": ..., "yaw": ..., "crew": "medic" | "police"}
//       the destination, hidden until the person is picked up; arriving completes the level
//   {"kind": "dropOff", "name": N, "at": ..., "crew": ..., "calls": [...]}  a drop-off on the
//       way, hidden until a pick-up shows it; arriving runs its calls
//   {"kind": "cue", "name": N, "at": ..., "size": [x, y, z], "calls": [...]}  a zone whose
//       first visit by the robot runs its calls
#include "engine/core/GameObject.h"
#include "engine/ui/Minimap.h"
#include "game/missions/DropPerson.h"
#include "game/missions/FinalSpotHandler.h"
#include "game/missions/GoalBeam.h"
#include "game/missions/SceneCue.h"
#include "game/scenes/ContentFields.h"
#include "game/scenes/MissionProps.h"
#include "game/scenes/PersonBuilder.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"
#include "game/scenes/levelcontent/MissionContent.h"

namespace mc {

namespace {

// Who waits at a destination: a medic by a stretcher, or an officer.
GameObject* Crew(const ContentNode& item, Transform* parent) {
  const std::string crew = item.String("crew", "medic");
  if (crew != "medic" && crew != "police") item["crew"].Fail("medic or police");
  auto* group = GameObject::Create("Crew", parent);
  PersonLook look;
  look.outfit = crew == "medic" ? Outfit::Medic : Outfit::Police;
  GameObject* person = BuildPerson(look, "Person0", &group->transform());
  person->transform().SetLocalPosition({1.2f, 0.f, 2.5f});
  person->transform().SetLocalRotation(math::Euler(0.f, 200.f, 0.f));
  if (crew == "medic") {
    BuildStretcher(&group->transform(), "Stretcher", {-0.6f, 0.f, 2.5f})
        ->transform()
        .SetLocalRotation(math::Euler(0.f, 90.f, 0.f));
  }
  return group;
}

MinimapMarker* MapMarker(GameObject* on, Color colour) {
  auto* marker = on->AddComponent<MinimapMarker>();
  marker->color = colour;
  marker->size = 14.f;
  marker->clampToEdge = true;
  return marker;
}

}  // namespace

void BuildPickUpVolume(const LevelContentItem& item) {
  item.AllowFields({"name", "person", "destination", "pose", "at", "yaw", "hidden"});
  GameObject* volume = item.Marker(item.NameOf(item.item()), {}, item.item()["name"]);
  BuildRescueVolume(item, item.item(), volume);
  if (item.item().Bool("hidden", false)) volume->SetActive(false);
}

void BuildFinalSpot(const LevelContentItem& item) {
  item.AllowFields({"name", "at", "yaw", "crew"});
  GameObject* spot = item.Marker(item.NameOf(item.item()), item.PlacementOf(), item.item()["name"]);
  AddTriggerBox(spot, {8.f, 5.f, 8.f}, {0.f, 2.5f, 0.f});
  auto* handler = spot->AddComponent<FinalSpotHandler>();
  MapMarker(spot, kDestinationColour);
  BuildGoalBeam(&spot->transform(), kDestinationColour)->GetComponent<GoalBeam>()->reached =
      [h = Ref<FinalSpotHandler>(handler)] { return h && h->once; };
  Crew(item.item(), &spot->transform());
  spot->SetActive(false);
}

void BuildDropOff(const LevelContentItem& item) {
  item.AllowFields({"name", "at", "yaw", "crew", "calls"});
  GameObject* spot = item.Marker(item.NameOf(item.item()), item.PlacementOf(), item.item()["name"]);
  AddTriggerBox(spot, {8.f, 5.f, 8.f}, {0.f, 2.5f, 0.f});
  auto* drop = spot->AddComponent<DropPerson>();
  BuildGoalBeam(&spot->transform(), kDropOffColour)->GetComponent<GoalBeam>()->reached =
      [h = Ref<DropPerson>(drop)] { return h && h->once; };
  Crew(item.item(), &spot->transform());
  auto* mapPoint = GameObject::Create("MapPoint", &spot->transform());
  MapMarker(mapPoint, kDropOffColour);
  drop->mapPoint = mapPoint;
  if (item.item().Has("calls"))
    ReadCalls(item, item.item()["calls"], spot->AddComponent<SceneCue>());
  spot->SetActive(false);
}

void BuildCue(const LevelContentItem& item) {
  item.AllowFields({"name", "at", "yaw", "size", "calls"});
  GameObject* zone = item.Marker(item.NameOf(item.item()), item.PlacementOf(), item.item()["name"]);
  Vector3 size = item.item()["size"].Vec3();
  if (!(size.x > 0.f && size.y > 0.f && size.z > 0.f))
    item.item()["size"].Fail("a size [x, y, z] above 0 m");
  AddTriggerBox(zone, size, {0.f, size.y * 0.5f, 0.f});
  ReadCalls(item, item.item()["calls"], zone->AddComponent<SceneCue>());
}

}  // namespace mc
