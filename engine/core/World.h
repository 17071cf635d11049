#pragma once
// The runtime instance: scenes, one frame of the loop (Step) and everything that lives for one
// run. engine/app's FrameLoop calls Step frame after frame.
//
// One frame, in order:
//   1. Start of every behaviour enabled since the last frame (before its first Update).
//   2. Systems' BeginFrame (path movers and tweens, then devices and UI events).
//   3. Fixed steps, 0..n of Time::fixedDeltaTime of scaled time: FixedUpdate, then the
//      systems' FixedStep (physics step, trigger and collision notifications).
//   4. Update.
//   5. Timed sequences and scheduled calls that are due.
//   6. Systems' Animate: navigation agents move, then the animators (state machines, root
//      motion, IK, clip events).
//   7. LateUpdate.
//   8. Systems' Render.
//   9. End of frame: due destroys, scene switch, settings write if anything changed,
//      systems' EndFrame; on a quit request, the quit notification and a final write.
//
// Everything a module keeps for one run (the live lists of its components, its settings)
// belongs to the world (Local, Live), so two worlds in one process (two tests, a level and a
// preview) never see each other's state. The world running a frame is the current one while
// it runs; otherwise the most recently created world still alive is.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/LiveList.h"
#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Templates.h"

namespace mc {

class Behaviour;
class Component;
class GameObject;
class Scene;
class System;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Destroys every scene object (with their OnDisable and OnDestroy) while the systems are still
  // there. Owners of systems call it before their systems go; the destructor calls it too.
  void Shutdown();

  static World& current();
  static bool exists();

  SettingsStore& settings() { return settings_; }
  RoutineScheduler& routines() { return routines_; }

  // The one T of this world, made on first use and destroyed with the world, after its
  // scenes: what a module keeps for one run.
  template <class T>
  T& Local() {
    std::shared_ptr<void>& slot = locals_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }
  // The enabled T components of this world, in enabling order.
  template <class T>
  LiveList<T>& Live() {
    return Local<LiveList<T>>();
  }

  // Systems are called in the order added; the world does not own them.
  void AddSystem(System* system);
  void RemoveSystem(System* system);
  template <class T>
  T* FindSystem() const {
    for (auto* s : systems_)
      if (auto* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
  }

  // Runs one frame that lasted `unscaledDt` seconds of real time.
  void Step(float unscaledDt);
  bool quitRequested() const { return quitRequested_; }
  bool finished() const { return finished_; }
  int exitCode() const { return exitCode_; }
  void RequestQuit(int exitCode);

  // Scenes.
  int RegisterScene(std::string name, SceneManager::Builder builder);
  int sceneCount() const { return static_cast<int>(registry_.size()); }
  int BuildIndexOf(const std::string& name) const;
  const std::string& SceneName(int buildIndex) const;
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Loads a scene at once, outside the frame loop (start-up, tests).
  void LoadSceneNow(int buildIndex);
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  // The scene that new objects go to: the one being built, else the active one.
  Scene& creationScene();
  void ForEachLoadedScene(const std::function<void(Scene&)>& fn);

  void Destroy(Object* object, float delay);
  void DontDestroyOnLoad(GameObject* object);
  GameObject* Instantiate(const Template& t, const Vector3& pos, const Quaternion& rot,
                          Transform* parent);

  // Templates registered by the scene builders.
  void RegisterTemplate(const std::string& name, std::function<GameObject*()> build);
  Template GetTemplate(const std::string& name) const;
  void ClearTemplates() { templates_.clear(); }

  // Lifecycle, driven by GameObject.
  bool LifecycleRuns(const Scene* scene) const;
  void ReconcileSubtree(GameObject* root);
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* c);

  // The id of the next object made in this world (Object::GetInstanceID).
  int NextInstanceId() { return nextInstanceId_++; }

  // Live behaviour count, for tests and benchmarks.
  std::size_t behaviourCount() const;

 private:
  struct SceneEntry {
    std::string name;
    SceneManager::Builder builder;
  };
  struct PendingDestroy {
    Ref<Object> object;
    double due;
  };
  struct PendingAsync {
    int index;
    std::shared_ptr<AsyncOperation> op;
    std::unique_ptr<Scene> staged;
  };

  void RunStarts();
  void RunFixedSteps();
  template <class Fn>
  void ForEachBehaviour(Fn&& fn);
  void EndOfFrame();
  void ProcessDestroys();
  void ProcessSceneSwitch();
  std::unique_ptr<Scene> BuildScene(int index);
  void Install(std::unique_ptr<Scene> scene);
  void UnloadActive();
  void Finish();

  // Makes a world the current one for a while (a frame, a shutdown).
  class CurrentScope {
   public:
    explicit CurrentScope(World* w) : saved_(current_) { current_ = w; }
    ~CurrentScope() { current_ = saved_; }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

   private:
    World* saved_;
  };

  // The world the static API (Time, SceneManager, GameObject::Create...) talks to.
  static World* current_;

  World* previous_;
  // Declared first of the owned state, so it goes last: after the scenes and their components.
  std::unordered_map<std::type_index, std::shared_ptr<void>> locals_;
  SettingsStore settings_;
  RoutineScheduler routines_;
  std::vector<System*> systems_;
  std::vector<SceneEntry> registry_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  Scene* building_ = nullptr;
  int suspendLifecycle_ = 0;
  int pendingLoad_ = -1;
  std::unique_ptr<PendingAsync> pendingAsync_;
  std::vector<Behaviour*> behaviours_;
  bool behavioursHaveHoles_ = false;
  std::vector<Ref<Behaviour>> pendingStart_;
  std::vector<PendingDestroy> destroyQueue_;
  std::vector<std::pair<std::string, std::function<GameObject*()>>> templates_;
  double fixedAccumulator_ = 0.0;
  double levelLoadTime_ = 0.0;
  bool quitRequested_ = false;
  bool finished_ = false;
  bool shutDown_ = false;
  int exitCode_ = 0;
  int nextInstanceId_ = 1;
};

}  // namespace mc
