// Kind "markerGroup": a named, ordered list of positions (patrol points, spawn points, check
// points). The group holds one child per point, "Point0", "Point1", ..., in the listed order.
#include "engine/core/GameObject.h"
#include "game/scenes/ContentFields.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"

namespace mc {

void BuildMarkerGroup(const LevelContentItem& item) {
  item.AllowFields({"name", "points"});
  GameObject* group = item.Marker(item.NameOf(item.item()), {}, item.item()["name"]);
  ContentNode points = item.item()["points"];
  if (points.size() == 0) points.Fail("a list of at least one point");
  for (std::size_t i = 0; i < points.size(); ++i) {
    ContentNode point = points[i];
    ExpectOnlyFields(point, {"at", "yaw"});
    auto* marker = GameObject::Create("Point" + std::to_string(i), &group->transform());
    Placement where = item.PlacementOf(point);
    marker->transform().SetPositionAndRotation(where.position, where.rotation);
  }
}

}  // namespace mc
