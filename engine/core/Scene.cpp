/*
 * Releases a scene's root objects on teardown and lists them as non-owning pointers in sibling
 * order.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace mc {

Scene::~Scene() {
  roots_.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

}  // namespace mc
