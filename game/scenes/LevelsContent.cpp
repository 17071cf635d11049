/*
 * Turns the entries of levels.json into disabled child objects, one per level, each with a
 * LevelModel and child markers for the places it uses. A marker is an empty object that carries
 * only a position and a heading, and the model keeps a pointer to it. The entry's type decides
 * both the flag set on the model and whether a pick-up place is required.
 */
#include "game/scenes/LevelsContent.h"

#include "engine/core/ContentFile.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Minimap.h"
#include "game/flow/LevelModel.h"

namespace mc {

namespace {
GameObject* Marker(GameObject* parent, const std::string& name, const Vector3& at, float yaw) {
  auto* m = GameObject::Create(name, &parent->transform());
  // The heading turns about the y axis only, so a marker always stands upright.
  m->transform().SetPositionAndRotation(at, math::Euler(0.f, yaw, 0.f));
  return m;
}

std::filesystem::path LevelsFile() {
  return ContentDir() / "levels" / "levels.json";
}
}  // namespace

int LevelCount() {
  nlohmann::json storage;
  return static_cast<int>(ContentNode::Load(LevelsFile(), storage)["levels"].size());
}

void BuildLevelModels(GameObject* levelHandlerObject) {
  nlohmann::json storage;
  ContentNode root = ContentNode::Load(LevelsFile(), storage);
  ContentNode levels = root["levels"];
  for (std::size_t i = 0; i < levels.size(); ++i) {
    ContentNode entry = levels[i];
    auto* go = GameObject::Create("Level" + std::to_string(i), &levelHandlerObject->transform());
    // Disabled before the model and markers are added, so they all join an inactive level.
    go->SetActive(false);
    auto* model = go->AddComponent<LevelModel>();
    std::string type = entry["type"].String();
    if (type == "shooting")
      model->isShootingLevel = true;
    else if (type == "rescue")
      model->isRescueLevel = true;
    else if (type == "dual")
      model->isDualLevel = true;
    else if (type != "none")
      entry["type"].Fail("one of none, shooting, rescue, dual");
    model->objectiveText = entry["objective"].String();
    // "start" is read for every level, while a missing "startYaw" counts as 0.
    model->startPosition =
        Marker(go, "StartPosition", entry["start"].Vec3(), entry.Float("startYaw", 0.f));
    // Rescue and dual levels must have a pick-up and fail without one; the other types may have
    // it, and then get the same minimap marker.
    if (entry.Has("pickUp")) {
      auto* pickUp =
          Marker(go, "PickingPosition", entry["pickUp"].Vec3(), entry.Float("pickUpYaw", 0.f));
      // Where to go, on the minimap (kept on its rim when out of range).
      auto* marker = pickUp->AddComponent<MinimapMarker>();
      marker->color = {0.3f, 0.85f, 1.f, 1.f};
      marker->size = 14.f;
      marker->clampToEdge = true;
      model->pickingPosition = pickUp;
    } else if (type == "rescue" || type == "dual") {
      entry.Fail("a 'pickUp' position for a " + type + " level");
    }
    // No "enemies" field means a kill target of 0.
    model->criminalCount = entry.Has("enemies") ? entry["enemies"].Int(0, 1000) : 0;
  }
}

}  // namespace mc
