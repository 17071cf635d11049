#pragma once
// A piece of behaviour or data attached to a game object, with the lifecycle the runtime drives.
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace mc {

class GameObject;
class Transform;
class World;

class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  // The world the component's object lives in (the current one before it is attached).
  World& world() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // Enabled components of active objects take part in the frame. Disabling runs OnDisable.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Awake, enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }

  template <class T>
  T* GetComponent() const;

 protected:
  friend class GameObject;
  friend class World;
  // Once, when the object first becomes active (at once if it already is).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Once, before the object goes away, for components that were awoken.
  virtual void OnDestroy() {}
  // True for behaviours, which the frame loop calls every frame.
  virtual bool IsBehaviour() const { return false; }

 private:
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;
  bool destroyed_ = false;
};

}  // namespace mc
