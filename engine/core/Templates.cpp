/*
 * Free functions and static calls through which game code reaches templates and object lifetime.
 * Each one forwards to the world that is current at the time of the call, so registered templates
 * belong to that world and nothing is stored here.
 */
#include "engine/core/Templates.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace mc {

void Templates::Register(const std::string& name, std::function<GameObject*()> build) {
  World::current().RegisterTemplate(name, std::move(build));
}

Template Templates::Get(const std::string& name) {
  return World::current().GetTemplate(name);
}

void Templates::Clear() {
  World::current().ClearTemplates();
}

GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return World::current().Instantiate(t, position, rotation, parent);
}

// Without a pose, the origin and the identity rotation are passed; the quaternion's first argument
// is w.
GameObject* Instantiate(const Template& t, Transform* parent) {
  return World::current().Instantiate(t, Vector3(0.f), Quaternion(1, 0, 0, 0), parent);
}

void Destroy(Object* object, float delay) {
  World::current().Destroy(object, delay);
}

void DontDestroyOnLoad(GameObject* object) {
  World::current().DontDestroyOnLoad(object);
}

}  // namespace mc
