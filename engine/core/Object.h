#pragma once
// Base of everything that lives in a scene, and the weak handle that other objects keep.
#include <cstdint>
#include <memory>
#include <string>

namespace mc {

class Object;

namespace detail {
// Shared between an object and every handle to it; emptied when the object is destroyed.
struct Anchor {
  Object* target = nullptr;
};
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique among the objects of one world, counted from 1 in the order they were made.
  int GetInstanceID() const { return instanceId_; }
  // The game's own class name of this object (demangled, without namespaces).
  std::string TypeName() const;

  const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

 private:
  std::shared_ptr<detail::Anchor> anchor_;
  int instanceId_;
};

// Weak handle to an object: reads as empty once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) anchor_ = static_cast<const Object*>(target)->anchor();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return anchor_ && anchor_->target ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  std::shared_ptr<detail::Anchor> anchor_;
  T* ptr_ = nullptr;
};

// Demangled type name without namespaces, for logs and state dumps.
std::string ShortTypeName(const char* mangled);

}  // namespace mc
