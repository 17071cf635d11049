/*
 * Waits the set number of seconds after starting, then loads the scene one build index above
 * whichever is active at that moment.
 */
#include "game/scenes/LoadNextSceneAfter.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace mc {

void LoadNextSceneAfter::Start() {
  Invoke("LoadNext", seconds,
         [] { SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex() + 1); });
}

}  // namespace mc
