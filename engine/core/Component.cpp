/*
 * Reaches a component's transform, tag and world through the game object it is attached to, and
 * passes changes of the enabled flag on to the world.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace mc {

Transform& Component::transform() const {
  return gameObject_->transform();
}

World& Component::world() const {
  return gameObject_ && gameObject_->scene() ? gameObject_->scene()->world() : World::current();
}

const std::string& Component::tag() const {
  return gameObject_->tag;
}

bool Component::CompareTag(std::string_view t) const {
  return gameObject_->tag == t;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the checks below, so the choice lasts even when the object is inactive and no
  // hook runs.
  enabled_ = enabled;
  if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
  World& w = world();
  if (!w.LifecycleRuns(gameObject_->scene())) return;
  if (enabled)
    w.ActivateComponent(this);
  else
    w.DeactivateComponent(this);
}

}  // namespace mc
