// Kind "start": where the robot is placed when the level begins ("StartPosition").
#include "engine/core/GameObject.h"
#include "game/flow/LevelModel.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"

namespace mc {

void BuildStartPoint(const LevelContentItem& item) {
  item.AllowFields({"at", "yaw"});
  if (item.model()->startPosition) item.item()["kind"].Fail("one 'start' item per level, not two");
  item.model()->startPosition = item.Marker("StartPosition", item.PlacementOf(), item.item());
}

}  // namespace mc
