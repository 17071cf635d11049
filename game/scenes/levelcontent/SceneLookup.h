#pragma once
// Level content that works with the parts every level has (the HUD, the coordinator and its
// flying car) finds them in the scene the level plays in, active or not.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace mc {

template <class T>
T* FindInPlayedScene() {
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
    if (T* found = root->GetComponentInChildren<T>(true)) return found;
  return nullptr;
}

}  // namespace mc
