// Kind "carStart": the level starts in the flying car, standing here on its wheels
// ("CarStartPosition"), instead of with the robot at its start point.
#include "engine/core/GameObject.h"
#include "game/flow/LevelModel.h"
#include "game/scenes/FlyingCarBuilder.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"

namespace mc {

void BuildCarStartPoint(const LevelContentItem& item) {
  item.AllowFields({"at", "yaw"});
  if (item.model()->carStartPosition)
    item.item()["kind"].Fail("one 'carStart' item per level, not two");
  Placement where = item.PlacementOf();
  // The marker is the car's centre: it stands on its wheels over the given spot.
  where.position.y += FlyingCarShape::kGroundBelow + 0.05f;
  item.model()->carStartPosition = item.Marker("CarStartPosition", where, item.item());
}

}  // namespace mc
