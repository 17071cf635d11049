/*
 * Static front for the current world: each call looks up World::current() at that moment and keeps
 * no state here. Loads by name first turn the name into a build index, where a negative index
 * means unknown.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace mc {

int SceneManager::RegisterScene(std::string name, Builder builder) {
  return World::current().RegisterScene(std::move(name), std::move(builder));
}

int SceneManager::sceneCountInBuildSettings() {
  return World::current().sceneCount();
}

int SceneManager::BuildIndexOf(const std::string& name) {
  return World::current().BuildIndexOf(name);
}

// An unknown name only logs an error, so the current scene keeps running.
void SceneManager::LoadScene(const std::string& name) {
  int index = BuildIndexOf(name);
  if (index < 0)
    Log::Error("no scene named '" + name + "' in the build order");
  else
    World::current().LoadScene(index);
}

void SceneManager::LoadScene(int buildIndex) {
  World::current().LoadScene(buildIndex);
}

// Unlike LoadScene, an unknown name is logged and its negative index still goes to the world,
// whose answer is returned.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  int index = BuildIndexOf(name);
  if (index < 0) Log::Error("no scene named '" + name + "' in the build order");
  return World::current().LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  return World::current().LoadSceneAsync(buildIndex);
}

Scene& SceneManager::GetActiveScene() {
  return World::current().activeScene();
}

}  // namespace mc
