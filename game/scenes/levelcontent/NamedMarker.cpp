// Kind "marker": one named position (a destination, a cut-scene camera spot, ...) that the
// level's scripts find by name under its LevelContent.
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelContentKinds.h"

namespace mc {

void BuildNamedMarker(const LevelContentItem& item) {
  item.AllowFields({"name", "at", "yaw"});
  item.Marker(item.NameOf(item.item()), item.PlacementOf(), item.item()["name"]);
}

}  // namespace mc
