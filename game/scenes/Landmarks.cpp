/*
 * Finds landmarks among the direct children of one group under the environment object. Both
 * lookups reach that group through the same helper, so a missing environment or group yields null
 * or an empty list, not an error.
 */
#include "game/scenes/Landmarks.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace mc {

namespace {
const Transform* Group(const GameObject* environment) {
  return environment ? environment->transform().Find(kLandmarksGroup) : nullptr;
}
}  // namespace

bool IsLandmarkName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos;
}

GameObject* FindLandmark(const GameObject* environment, std::string_view name) {
  const Transform* group = Group(environment);
  if (!group || !IsLandmarkName(name)) return nullptr;
  // Compares exact names in child order, so the first of two landmarks with the same name wins.
  for (int i = 0; i < group->childCount(); ++i)
    if (GameObject* child = group->GetChild(i)->gameObject(); child->name == name) return child;
  return nullptr;
}

std::vector<std::string> LandmarkNames(const GameObject* environment) {
  std::vector<std::string> names;
  if (const Transform* group = Group(environment))
    for (int i = 0; i < group->childCount(); ++i)
      names.push_back(group->GetChild(i)->gameObject()->name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace mc
