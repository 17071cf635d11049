#pragma once
// An ordered list of position markers that enemies patrol, walking it back and forth.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace mc {

class WaypointGroup : public Component {
 public:
  // In patrol order (scene).
  std::vector<Ref<GameObject>> wayPoints;

  int count() const { return static_cast<int>(wayPoints.size()); }
  // The point at a zero-based index, or null outside the list or for a point that has gone.
  GameObject* At(int index) const;
  // The zero-based index of `point`, or -1.
  int IndexOf(const GameObject* point) const;

  // Takes the children of the group's object, in order, as its points.
  void CollectChildren();
};

}  // namespace mc
