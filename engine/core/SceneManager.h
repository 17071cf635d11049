#pragma once
// Scenes registered in build order by name and builder, loaded at once or in the background.
#include <functional>
#include <memory>
#include <string>

namespace mc {

class Scene;

// A background scene load. The scene is built while the current one keeps running; it replaces
// the current scene at the end of the frame in which it is ready and activation is allowed.
struct AsyncOperation {
  float progress = 0.f;  // 0.9 when built and waiting for activation, 1 when done
  bool isDone = false;
  bool allowSceneActivation = true;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;

  // Appends a scene to the build order; returns its build index.
  static int RegisterScene(std::string name, Builder builder);
  static int sceneCountInBuildSettings();
  static int BuildIndexOf(const std::string& name);  // -1 if unknown

  // The switch happens at the end of the current frame.
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  static Scene& GetActiveScene();
};

}  // namespace mc
