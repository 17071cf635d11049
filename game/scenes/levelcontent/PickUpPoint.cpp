// Kind "pickUp": where the robot stands while it picks a person up ("PickingPosition"), shown
// on the minimap as the place to go.
#include "engine/core/GameObject.h"
#include "engine/ui/Minimap.h"
#include "game/flow/LevelModel.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"

namespace mc {

void BuildPickUpPoint(const LevelContentItem& item) {
  item.AllowFields({"at", "yaw"});
  if (item.model()->pickingPosition)
    item.item()["kind"].Fail("one 'pickUp' item per level, not two");
  GameObject* pickUp = item.Marker("PickingPosition", item.PlacementOf(), item.item());
  // Kept on the map's rim when it is out of range.
  auto* marker = pickUp->AddComponent<MinimapMarker>();
  marker->color = {0.3f, 0.85f, 1.f, 1.f};
  marker->size = 14.f;
  marker->clampToEdge = true;
  item.model()->pickingPosition = pickUp;
}

}  // namespace mc
