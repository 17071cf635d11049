// Accessors of the hit and contact records.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace mc {

// Gives the collider's own object even when a body was hit, whereas transform() prefers the
// body's.
GameObject* RaycastHit::gameObject() const {
  Collider* c = collider.get();
  return c ? c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
  if (Rigidbody* rb = rigidbody.get()) return &rb->transform();
  if (Collider* c = collider.get()) return &c->transform();
  return nullptr;
}

// Either reference may be null, so the result can be too.
GameObject* Collision::gameObject() const {
  if (Rigidbody* rb = rigidbody.get()) return rb->gameObject();
  Collider* c = collider.get();
  return c ? c->gameObject() : nullptr;
}

// Follows gameObject(), so the body's object comes first here as well.
Transform* Collision::transform() const {
  GameObject* go = gameObject();
  return go ? &go->transform() : nullptr;
}

}  // namespace mc
