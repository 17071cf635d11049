#pragma once
// Position, rotation and scale of a game object relative to its parent.
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace mc {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;
  int childCount() const;
  Transform* GetChild(int index) const;
  // Child (or descendant, with '/' in the path) by name, including inactive ones.
  Transform* Find(std::string_view path) const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const Transform* other) const;

  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(math::Euler(e)); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }

  Vector3 forward() const { return rotation() * math::Forward; }
  Vector3 right() const { return rotation() * math::Right; }
  Vector3 up() const { return rotation() * math::Up; }

  const Matrix4& localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;

  void Translate(const Vector3& delta, bool worldSpace = false);
  void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
  void LookAt(const Vector3& worldPoint, const Vector3& up = math::Up);

  // Counts every change of this transform or an ancestor; physics and rendering compare it
  // with the value they last saw to find objects moved from code.
  std::uint64_t changeVersion() const { return changeVersion_; }

 private:
  void MarkDirty();

  GameObject* owner_;
  Vector3 localPosition_{0.f};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1.f};
  mutable Matrix4 world_{1.f};
  mutable bool worldDirty_ = true;
  std::uint64_t changeVersion_ = 0;
};

}  // namespace mc
