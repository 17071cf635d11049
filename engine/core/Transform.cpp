/*
 * Implements the object hierarchy and its poses. Parent and child links live in the GameObjects; a
 * transform stores only its local pose and a cached world matrix. Changes to the pose or parent
 * end in MarkDirty, which invalidates the whole subtree, and the matrix is rebuilt on the next
 * read. World-space setters convert to local values through the parent, so the local pose stays
 * the single source of truth.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace mc {

Transform* Transform::parent() const {
  return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

int Transform::childCount() const {
  return static_cast<int>(owner_->children_.size());
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &owner_->children_[index]->transform_;
}

// Walks down one name per step: "a/b" takes the first child named "a", then its first child named
// "b". It does not go back to try a second "a". An empty path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto& c : at->owner_->children_)
      if (c->name == part) {
        next = &c->transform_;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

// A transform counts as a child of itself, which lets SetParent refuse self-parenting with the
// same test as deeper cycles.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* self = owner_;
  GameObject* target = newParent ? newParent->owner_ : nullptr;
  if (target == self->parent_) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle

  // World values must be read before relinking, because they are computed through the current
  // parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();

  // Take ownership out of the old place.
  std::unique_ptr<GameObject> owned;
  auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == self; });
    if (it != list.end()) {
      owned = std::move(*it);
      list.erase(it);
    }
  };
  if (self->parent_)
    take(self->parent_->children_);
  else if (self->scene_)
    take(self->scene_->roots_);
  // The object was in no list, so nothing has changed yet and it stays where it is.
  if (!owned) return;

  self->parent_ = target;
  if (target) {
    target->children_.push_back(std::move(owned));
    if (target->scene_ != self->scene_) self->SetSceneRecursive(target->scene_);
  } else {
    // Without a parent the object becomes the last root of the scene it is already in.
    self->scene_->roots_.push_back(std::move(owned));
  }

  // When this is false the local values stay as they are, so the object's world pose follows the
  // new parent.
  if (worldPositionStays) {
    Matrix4 parentInv = newParent ? glm::inverse(newParent->localToWorldMatrix()) : Matrix4(1.f);
    localPosition_ = Vector3(parentInv * Vector4(worldPos, 1.f));
    Quaternion parentRot = newParent ? newParent->rotation() : Quaternion(1, 0, 0, 0);
    localRotation_ = glm::normalize(glm::inverse(parentRot) * worldRot);
    Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1.f);
    // Divided per axis: a world scale of 2 under a parent scale of 4 gives 0.5. The lower bound
    // avoids dividing by a parent scale of 0.
    localScale_ = worldScale / glm::max(ps, Vector3(1e-6f));
  }
  // Needed even if the local values did not change, since the cached matrices of the subtree were
  // built from the old parent. The active state is refreshed last, once links and pose are final.
  MarkDirty();
  self->RefreshActive();
}

int Transform::GetSiblingIndex() const {
  const auto& list = owner_->parent_ ? owner_->parent_->children_ : owner_->scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == owner_) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = owner_->parent_ ? owner_->parent_->children_ : owner_->scene_->roots_;
  int from = GetSiblingIndex();
  // Also ensures that the list is not empty, which the clamp needs for a valid upper bound.
  if (from < 0) return;
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto owned = std::move(list[from]);
  // Removal first makes `index` the final position: moving A to 2 in [A,B,C] leaves [B,C], then
  // gives [B,C,A].
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(owned));
}

// Goes through the whole subtree each time, so a clean cache implies clean ancestors and every
// descendant's change version rises too.
void Transform::MarkDirty() {
  ++changeVersion_;
  worldDirty_ = true;
  for (auto& c : owner_->children_) c->transform_.MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  // Normalizing on each set stops rounding errors from building up over repeated Rotate calls.
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}

// Scale applies first, then rotation, then translation, then the parent's matrix. Rebuilding a
// dirty matrix also refreshes any dirty ancestors on the way up.
const Matrix4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    Matrix4 local = glm::translate(Matrix4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1.f), localScale_);
    const Transform* p = parent();
    world_ = p ? p->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

Matrix4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
  return Vector3(localToWorldMatrix()[3]);
}

// Multiplied up the parent chain instead of taken from the matrix, where scale is mixed in.
Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

// A per-axis product that ignores rotation, so it is only approximate under a rotated child of an
// unevenly scaled parent.
Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

// With an unrotated parent at x = 10 and scale 2, a world x of 14 is stored as local 2.
void Transform::SetPosition(const Vector3& p) {
  const Transform* par = parent();
  localPosition_ = par ? Vector3(glm::inverse(par->localToWorldMatrix()) * Vector4(p, 1.f)) : p;
  MarkDirty();
}

void Transform::SetRotation(const Quaternion& q) {
  const Transform* par = parent();
  localRotation_ = glm::normalize(par ? glm::inverse(par->rotation()) * q : q);
  MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetRotation(q);
  SetPosition(p);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return Vector3(localToWorldMatrix() * Vector4(p, 1.f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(p, 1.f));
}

// Undoes rotation only, so the length of the direction is kept and position and scale play no
// part.
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return glm::inverse(rotation()) * d;
}

// A local delta is turned by the rotation but not scaled, so its length is in world units.
void Transform::Translate(const Vector3& delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

// The order of the product picks the axes: the new turn on the left uses world axes, on the right
// the object's own.
void Transform::Rotate(const Vector3& euler, bool worldSpace) {
  Quaternion r = math::Euler(euler);
  if (worldSpace)
    SetRotation(r * rotation());
  else
    SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
  Vector3 d = worldPoint - position();
  // A target within about 1e-6 units gives no usable direction, so the rotation is kept.
  if (glm::dot(d, d) > 1e-12f) SetRotation(math::LookRotation(d, up));
}

}  // namespace mc
