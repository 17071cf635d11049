/*
 * Finds the current world's event handler lists, or null without one.
 */
#include "engine/core/WorldEvent.h"

#include "engine/core/World.h"

namespace mc::detail {

WorldEventLists* CurrentWorldEventLists() {
  return World::exists() ? &World::current().Local<WorldEventLists>() : nullptr;
}

}  // namespace mc::detail
