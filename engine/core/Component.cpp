#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace mc {

Transform& Component::transform() const {
  return gameObject_->transform();
}

const std::string& Component::tag() const {
  return gameObject_->tag;
}

bool Component::CompareTag(std::string_view t) const {
  return gameObject_->tag == t;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  World& world = World::current();
  if (!gameObject_ || !gameObject_->activeInHierarchy() ||
      !world.LifecycleRuns(gameObject_->scene()))
    return;
  if (enabled)
    world.ActivateComponent(this);
  else
    world.DeactivateComponent(this);
}

}  // namespace mc
