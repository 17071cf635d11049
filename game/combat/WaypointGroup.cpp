/*
 * Looks up patrol points by index or by object, answering null or -1 when there is no match.
 */
#include "game/combat/WaypointGroup.h"

namespace mc {

GameObject* WaypointGroup::At(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return wayPoints[static_cast<std::size_t>(index)].get();
}

int WaypointGroup::IndexOf(const GameObject* point) const {
  if (!point) return -1;
  // A point listed twice gives its first index.
  for (int i = 0; i < count(); ++i)
    if (wayPoints[static_cast<std::size_t>(i)].get() == point) return i;
  return -1;
}

void WaypointGroup::CollectChildren() {
  // Collecting again replaces the list instead of extending it.
  wayPoints.clear();
  for (const auto& child : gameObject()->children()) wayPoints.push_back(child.get());
}

}  // namespace mc
