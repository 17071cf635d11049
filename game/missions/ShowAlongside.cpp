/*
 * Ties the lifetime of linked objects to a component, skipping links already empty.
 */
#include "game/missions/ShowAlongside.h"

#include "engine/core/Templates.h"

namespace mc {

void ShowAlongside::OnDestroy() {
  if (companion) Destroy(companion.get());
}

void RemoveAlongside::OnDestroy() {
  for (const Ref<GameObject>& c : companions)
    if (c) Destroy(c.get());
}

}  // namespace mc
