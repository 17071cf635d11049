#pragma once
// Scene templates: named factories registered by the scene builders, copied with Instantiate.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace mc {

class GameObject;
class Object;
class Transform;

// A handle to a template, held in the fields that the scene fills in.
struct Template {
  std::string name;
  std::function<GameObject*()> build;  // creates the object tree; lifecycle runs afterwards
  explicit operator bool() const { return static_cast<bool>(build); }
};

class Templates {
 public:
  static void Register(const std::string& name, std::function<GameObject*()> build);
  // An empty template (and a logged error) when the name is unknown.
  static Template Get(const std::string& name);
  static void Clear();
};

// A fresh copy of the template at the given pose (under `parent` if given). Its components
// are awoken and enabled after the whole copy has been built and placed.
GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);

// Removes the object (a game object with its children, or one component) at the end of the
// frame, or after `delay` seconds of game time.
void Destroy(Object* object, float delay = 0.f);
// The object survives scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace mc
