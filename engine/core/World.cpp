/*
 * Runs the game: it owns the scenes, switches between them, gives components their lifecycle calls
 * and drives each frame through Step. Game code mostly leaves requests (destroys, scene loads,
 * quitting) that EndOfFrame carries out once the frame's callbacks are over. Object trees are
 * built with lifecycle calls suspended and then activated in one go by ReconcileSubtree. Callbacks
 * may add or remove objects at any point, so the loops here go by index, work on copies or leave
 * holes in behaviours_ that are closed at the end of the frame.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace mc {

World* World::current_ = nullptr;

namespace {
// SceneName returns a reference, so the name for a bad index needs a string that outlives the
// call.
const std::string kNoName;

// Suspends lifecycle calls while an object tree is being put together.
struct LifecycleSuspension {
  // A count rather than a flag, because suspensions nest: an Instantiate inside a scene builder
  // must not end the builder's own suspension.
  explicit LifecycleSuspension(int& counter) : c(counter) { ++c; }
  ~LifecycleSuspension() { --c; }
  int& c;
};
}  // namespace

World::World() : previous_(current_) {
  // A world made while another exists (a test inside a test fixture) is current until it goes.
  current_ = this;
  Time::Reset();
  // Both scenes are live from the start, so objects made before the first load already get their
  // lifecycle calls.
  active_ = std::make_unique<Scene>(*this, "Untitled", -1);
  active_->live_ = true;
  persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
  persistent_->live_ = true;
}

// Shutdown comes first because OnDestroy is called only while an object's scene exists and is
// live.
World::~World() {
  Shutdown();
  active_.reset();
  persistent_.reset();
  if (current_ == this) current_ = previous_;
}

void World::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  CurrentScope scope(this);
  // Tear down with lifecycle calls, so that subscribers leave the static events.
  pendingAsync_.reset();
  UnloadActive();
  for (auto* s : systems_) s->SceneUnloading(*persistent_);
  while (!persistent_->roots_.empty()) DestroyNow(persistent_->roots_.back().get());
  // Comes after the objects are gone, so sequences started by their last callbacks are cleared
  // too.
  routines_.Clear();
  systems_.clear();
}

World& World::current() {
  if (!current_) {
    // Everything per run lives in a world: reaching for it before one is made is a fault.
    std::fputs("mechcity: the game's state was used with no world running\n", stderr);
    std::abort();
  }
  return *current_;
}
bool World::exists() {
  return current_ != nullptr;
}

// Systems are not owned, and each phase of the frame calls them in the order they were added.
void World::AddSystem(System* system) {
  systems_.push_back(system);
}
void World::RemoveSystem(System* system) {
  std::erase(systems_, system);
}

// The first request decides the exit code: RequestQuit(2) followed by RequestQuit(0) exits with 2.
// The frame still runs to its end, where Finish is called.
void World::RequestQuit(int exitCode) {
  if (!quitRequested_) exitCode_ = exitCode;
  quitRequested_ = true;
}

// ---------------------------------------------------------------- lifecycle

bool World::LifecycleRuns(const Scene* scene) const {
  // A scene built in the background is not live yet, so its objects stay silent until Install.
  return suspendLifecycle_ == 0 && scene && scene->live_;
}

// Brings one component to life: Awake once in its lifetime, then OnEnable if it is enabled and not
// already live. A disabled component on an active object is still awoken.
void World::ActivateComponent(Component* c) {
  GameObject* go = c->gameObject_;
  if (c->destroyed_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    // Awake is game code and may switch its own object off, in which case OnEnable must not
    // follow.
    if (!go->activeInHierarchy_ || c->destroyed_) return;
  }
  if (!c->enabled_ || c->live_) return;
  c->live_ = true;
  if (c->IsBehaviour()) {
    auto* b = static_cast<Behaviour*>(c);
    // The slot remembers where the behaviour sits in the list, so that disabling it needs no
    // search.
    b->updateSlot_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(b);
    // Start waits for the next RunStarts. A behaviour switched off and on before then may be
    // queued twice; started_ makes the second entry do nothing.
    if (!b->started_) pendingStart_.emplace_back(b);
  }
  c->OnEnable();
}

void World::DeactivateComponent(Component* c) {
  GameObject* go = c->gameObject_;
  if (c->IsBehaviour() && !go->activeInHierarchy_) {
    // Timed sequences end when their object is deactivated (not when the behaviour is disabled).
    routines_.StopAll(static_cast<Behaviour*>(c));
  }
  // A component that is not live gets no OnDisable, though its sequences may have been stopped
  // above.
  if (!c->live_) return;
  c->live_ = false;
  if (c->IsBehaviour()) {
    auto* b = static_cast<Behaviour*>(c);
    if (b->updateSlot_ >= 0) {
      // Emptied rather than erased, since a ForEachBehaviour pass may be under way and erasing
      // would shift the entries it has yet to reach. EndOfFrame closes the hole.
      behaviours_[b->updateSlot_] = nullptr;
      behavioursHaveHoles_ = true;
      b->updateSlot_ = -1;
    }
  }
  c->OnDisable();
}

// Activates parents before children. Sizes are read afresh on each turn because Awake and OnEnable
// may add components or children, and the active flag is tested again because they may switch the
// object off.
void World::ReconcileSubtree(GameObject* root) {
  if (!LifecycleRuns(root->scene_)) return;
  if (root->activeInHierarchy_) {
    for (std::size_t i = 0; i < root->components_.size() && root->activeInHierarchy_; ++i)
      ActivateComponent(root->components_[i].get());
  }
  for (std::size_t i = 0; i < root->children_.size(); ++i)
    ReconcileSubtree(root->children_[i].get());
}

// Destroys a tree at once, callbacks included. The destroying_ mark makes a second call for the
// same object, from inside one of those callbacks, return without effect.
void World::DestroyNow(GameObject* object) {
  if (!object || object->destroying_) return;
  // Disable the whole tree (OnDisable), then OnDestroy for what was awoken, then free it.
  object->destroying_ = true;
  object->RefreshActive();
  // Collected after the OnDisable calls, so children they add are included. Parents come before
  // children and the last child first: a root with children A and B gives root, B, A.
  std::vector<GameObject*> stack{object};
  std::vector<GameObject*> order;
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    o->destroying_ = true;
    for (auto& ch : o->children_) stack.push_back(ch.get());
  }
  // Objects of a scene that never went live are freed without OnDestroy.
  bool hooks = object->scene_ && object->scene_->live_;
  for (GameObject* o : order) {
    for (auto& c : o->components_) {
      if (c->IsBehaviour()) {
        routines_.StopAll(static_cast<Behaviour*>(c.get()));
        routines_.CancelAllInvokes(static_cast<Behaviour*>(c.get()));
      }
      if (c->awoken_ && !c->destroyed_ && hooks) {
        // Set before the callback, so that destroying the same component from within OnDestroy
        // does nothing.
        c->destroyed_ = true;
        c->OnDestroy();
      }
      c->destroyed_ = true;
    }
  }
  // Release ownership.
  auto release = [&](std::vector<std::unique_ptr<GameObject>>& list) {
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == object; });
    if (it != list.end()) {
      // Taken out of the list before it is freed, so destructors do not run while the list is
      // being changed. Only the top object needs releasing; its children are owned below it.
      std::unique_ptr<GameObject> doomed = std::move(*it);
      list.erase(it);
      doomed.reset();
    }
  };
  if (object->parent_)
    release(object->parent_->children_);
  else if (object->scene_)
    release(object->scene_->roots_);
}

void World::DestroyComponentNow(Component* c) {
  if (!c || c->destroyed_) return;
  GameObject* go = c->gameObject_;
  if (c->live_) {
    bool was = go->activeInHierarchy_;
    DeactivateComponent(c);
    (void)was;
  }
  // DeactivateComponent stops sequences only when the object is inactive, so a component removed
  // from an active object needs this as well.
  if (c->IsBehaviour()) {
    routines_.StopAll(static_cast<Behaviour*>(c));
    routines_.CancelAllInvokes(static_cast<Behaviour*>(c));
  }
  bool awoken = c->awoken_;
  c->destroyed_ = true;
  if (awoken && go->scene_ && go->scene_->live_) c->OnDestroy();
  auto& list = go->components_;
  // Looked up after OnDestroy, which may have changed the list.
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
  if (it != list.end()) {
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(it);
  }
}

std::size_t World::behaviourCount() const {
  return static_cast<std::size_t>(
      std::count_if(behaviours_.begin(), behaviours_.end(), [](auto* b) { return b != nullptr; }));
}

// ---------------------------------------------------------------- objects

void World::Destroy(Object* object, float delay) {
  if (!object) return;
  // Time::time stands still within a frame, so a delay of 0 (or less) is due at the end of this
  // one; at time 10, a delay of 2 is due at 12.
  destroyQueue_.push_back(PendingDestroy{Ref<Object>(object), Time::time + std::max(0.f, delay)});
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object;
  while (root->parent_) root = root->parent_;
  if (root != object) {
    Log::Warning("DontDestroyOnLoad on '" + object->name + "' keeps its root '" + root->name + "'");
  }
  // Nothing to move if the root is already in the persistent scene.
  if (root->scene_ == persistent_.get()) return;
  auto& list = root->scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == root; });
  if (it == list.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  list.erase(it);
  owned->SetSceneRecursive(persistent_.get());
  persistent_->roots_.push_back(std::move(owned));
}

// Registering a known name again replaces its builder; copies already made are unaffected.
void World::RegisterTemplate(const std::string& name, std::function<GameObject*()> build) {
  for (auto& [n, b] : templates_)
    if (n == name) {
      b = std::move(build);
      return;
    }
  templates_.emplace_back(name, std::move(build));
}

Template World::GetTemplate(const std::string& name) const {
  for (auto& [n, b] : templates_)
    if (n == name) return Template{n, b};
  Log::Error("no template named '" + name + "'");
  // The name is kept in the empty template so that Instantiate can report which one was missing.
  return Template{name, nullptr};
}

GameObject* World::Instantiate(const Template& t, const Vector3& pos, const Quaternion& rot,
                               Transform* parent) {
  if (!t) {
    Log::Error("Instantiate of an empty template '" + t.name + "'");
    return nullptr;
  }
  GameObject* root = nullptr;
  {
    // Held until the copy is parented and placed, so that Awake sees the final pose. Inside a
    // scene builder the outer suspension is still in force, so the ReconcileSubtree below does
    // nothing and Install activates the copy with the rest of the scene.
    LifecycleSuspension hold(suspendLifecycle_);
    root = t.build();
    if (!root) return nullptr;
    if (parent) root->transform().SetParent(parent, false);
    // Set after parenting because the pose is in world space, whatever the parent's own pose.
    root->transform().SetPositionAndRotation(pos, rot);
  }
  ReconcileSubtree(root);
  return root;
}

// ---------------------------------------------------------------- scenes

int World::RegisterScene(std::string name, SceneManager::Builder builder) {
  registry_.push_back(SceneEntry{std::move(name), std::move(builder)});
  // The index is the position in the registry: the first scene gets 0, the second 1.
  return static_cast<int>(registry_.size()) - 1;
}

int World::BuildIndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < registry_.size(); ++i)
    if (registry_[i].name == name) return static_cast<int>(i);
  return -1;
}

const std::string& World::SceneName(int index) const {
  if (index < 0 || index >= sceneCount()) return kNoName;
  return registry_[index].name;
}

// While a builder runs, new objects belong to the scene being built; at other times they go to the
// active one.
Scene& World::creationScene() {
  return building_ ? *building_ : *active_;
}

void World::ForEachLoadedScene(const std::function<void(Scene&)>& fn) {
  fn(*active_);
  fn(*persistent_);
}

void World::LoadScene(int index) {
  if (index < 0 || index >= sceneCount()) {
    Log::Error("scene index " + std::to_string(index) + " is not in the build order");
    return;
  }
  // Just a note for the end of the frame, so the last of several calls in one frame wins.
  pendingLoad_ = index;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int index) {
  auto op = std::make_shared<AsyncOperation>();
  if (index < 0 || index >= sceneCount()) {
    Log::Error("scene index " + std::to_string(index) + " is not in the build order");
    // A bad index still gives an operation, already done, so a caller waiting on isDone does not
    // wait forever.
    op->isDone = true;
    return op;
  }
  if (pendingAsync_) Log::Warning("a background scene load replaces the one in progress");
  pendingAsync_ = std::make_unique<PendingAsync>(PendingAsync{index, op, nullptr});
  return op;
}

// Builds a scene without making it live: the builder's objects get no Awake until Install. The
// previous building_ value is put back afterwards, so one build may run inside another.
std::unique_ptr<Scene> World::BuildScene(int index) {
  auto scene = std::make_unique<Scene>(*this, registry_[index].name, index);
  Scene* previous = building_;
  building_ = scene.get();
  {
    LifecycleSuspension hold(suspendLifecycle_);
    registry_[index].builder();
  }
  building_ = previous;
  return scene;
}

void World::UnloadActive() {
  if (!active_) return;
  // Systems hear of it while the objects still exist, so they can let go of them.
  for (auto* s : systems_) s->SceneUnloading(*active_);
  // Roots in reverse creation order, so later objects (which may refer to earlier) go first.
  while (!active_->roots_.empty()) DestroyNow(active_->roots_.back().get());
}

// The new scene arrives fully built; the old one is then torn down before any Awake of the new one
// runs, so two active scenes do not overlap in lifecycle calls.
void World::Install(std::unique_ptr<Scene> scene) {
  UnloadActive();
  active_ = std::move(scene);
  active_->live_ = true;
  levelLoadTime_ = Time::time;
  Time::timeSinceLevelLoad = 0.0;
  // Works on a copy of the root list, because Awake may add roots or move one to the persistent
  // scene. A root that has left this scene is passed over.
  for (auto* root : active_->GetRootGameObjects()) {
    if (root->scene_ == active_.get()) ReconcileSubtree(root);
  }
}

void World::LoadSceneNow(int index) {
  if (index < 0 || index >= sceneCount()) {
    Log::Error("scene index " + std::to_string(index) + " is not in the build order");
    return;
  }
  Install(BuildScene(index));
}

void World::ProcessSceneSwitch() {
  if (pendingLoad_ >= 0) {
    int index = pendingLoad_;
    // Cleared before installing, so a LoadScene called from an Awake of the new scene is kept for
    // the end of the next frame. A direct load also drops any background load.
    pendingLoad_ = -1;
    pendingAsync_.reset();
    Install(BuildScene(index));
    return;
  }
  if (!pendingAsync_) return;
  auto& p = *pendingAsync_;
  // The whole scene is built in one go at the end of a frame, once, and then kept until activation
  // is allowed.
  if (!p.staged) {
    p.staged = BuildScene(p.index);
    p.op->progress = 0.9f;
  }
  if (p.op->allowSceneActivation) {
    // Both are taken out first, since p is gone after the reset. Resetting before Install also
    // preserves a background load requested by the new scene's Awake.
    auto op = p.op;
    auto staged = std::move(p.staged);
    pendingAsync_.reset();
    Install(std::move(staged));
    op->progress = 1.f;
    op->isDone = true;
  }
}

// ---------------------------------------------------------------- frame

template <class Fn>
void World::ForEachBehaviour(Fn&& fn) {
  // The size is fixed up front, so behaviours enabled during the pass wait for the next one.
  // Indexing is needed because enabling one may reallocate the list.
  const std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_) fn(b);
  }
}

void World::RunStarts() {
  // Starts may enable more behaviours; those start in this pass too.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i].get();
    if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    b->Start();
  }
  // A behaviour switched off before its Start stays queued and starts once it is active again.
  std::erase_if(pendingStart_, [](const Ref<Behaviour>& r) { return !r || r->started_; });
}

// Saves up game time and spends it in equal steps: with a step of 0.02, a frame of 0.05 runs two
// steps and carries about 0.01 over.
void World::RunFixedSteps() {
  fixedAccumulator_ += Time::deltaTime;
  const float fixed = Time::fixedDeltaTime;
  // A step of zero would divide by zero below and never use up the saved time.
  if (fixed <= 0.f) return;
  // Never more steps than a clamped frame can hold, so a hitch cannot spiral.
  int budget = std::max(1, static_cast<int>(std::ceil(Time::maximumDeltaTime / fixed)));
  float frameDelta = Time::deltaTime;
  while (fixedAccumulator_ + 1e-9 >= fixed && budget-- > 0) {
    fixedAccumulator_ -= fixed;
    Time::fixedTime += fixed;
    Time::inFixedTimeStep = true;
    // Lets code that reads deltaTime inside FixedUpdate see the step length; the frame's own value
    // is put back after each step.
    Time::deltaTime = fixed;
    ForEachBehaviour([](Behaviour* b) { b->FixedUpdate(); });
    for (auto* s : systems_) s->FixedStep(fixed);
    Time::inFixedTimeStep = false;
    Time::deltaTime = frameDelta;
  }
  // Once the budget is used up, the time left over is dropped instead of being carried into the
  // next frame.
  if (budget <= 0) fixedAccumulator_ = 0.0;
}

void World::Step(float unscaledDt) {
  if (finished_) return;
  CurrentScope scope(this);
  unscaledDt = std::max(0.f, unscaledDt);
  Time::timeScale = std::max(0.f, Time::timeScale);
  ++Time::frameCount;
  Time::unscaledDeltaTime = unscaledDt;
  // The clamp comes before the scale: a 0.5 second hitch at timeScale 0.3 advances game time by
  // about 0.1. unscaledTime still counts the full 0.5.
  Time::deltaTime = std::min(unscaledDt, Time::maximumDeltaTime) * Time::timeScale;
  Time::time += Time::deltaTime;
  Time::unscaledTime += unscaledDt;
  Time::timeSinceLevelLoad = Time::time - levelLoadTime_;

  // Starts come first, so a behaviour enabled in the last frame has had its Start before its first
  // Update.
  RunStarts();
  for (auto* s : systems_) s->BeginFrame();
  RunFixedSteps();
  ForEachBehaviour([](Behaviour* b) { b->Update(); });
  routines_.Tick();
  for (auto* s : systems_) s->Animate();
  ForEachBehaviour([](Behaviour* b) { b->LateUpdate(); });
  for (auto* s : systems_) s->Render();
  EndOfFrame();
}

void World::ProcessDestroys() {
  if (destroyQueue_.empty()) return;
  // Due entries are moved out before anything is destroyed, because OnDestroy may queue more while
  // the queue is being walked. Those wait for the next frame's end.
  std::vector<PendingDestroy> due;
  std::erase_if(destroyQueue_, [&](PendingDestroy& d) {
    if (!d.object) return true;
    if (Time::time + 1e-6 >= d.due) {
      due.push_back(d);
      return true;
    }
    return false;
  });
  for (auto& d : due) {
    Object* o = d.object.get();
    // An earlier entry may have taken this object with it, such as a parent destroyed before its
    // child.
    if (!o) continue;
    if (auto* go = dynamic_cast<GameObject*>(o))
      DestroyNow(go);
    else if (auto* c = dynamic_cast<Component*>(o))
      DestroyComponentNow(c);
  }
}

void World::EndOfFrame() {
  ProcessDestroys();
  ProcessSceneSwitch();
  // Closed here, when no pass over the behaviours is running. The slots must be renumbered with
  // it, or disabling one behaviour would empty another's entry.
  if (behavioursHaveHoles_) {
    std::erase(behaviours_, nullptr);
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
      behaviours_[i]->updateSlot_ = static_cast<int>(i);
    behavioursHaveHoles_ = false;
  }
  if (settings_.dirty()) settings_.SaveWhenDue();
  for (auto* s : systems_) s->EndFrame();
  if (quitRequested_) Finish();
}

void World::Finish() {
  if (finished_) return;
  // Set before the callbacks, so a nested call returns at once and later Steps do nothing.
  finished_ = true;
  Application::quitting();
  ForEachLoadedScene([](Scene& s) {
    // Gathered before any callback runs, so OnApplicationQuit cannot disturb the walk through the
    // tree.
    std::vector<Behaviour*> all;
    for (auto* root : s.GetRootGameObjects())
      for (auto* b : root->GetComponentsInChildren<Behaviour>(true)) all.push_back(b);
    for (auto* b : all)
      if (b->awoken_) b->OnApplicationQuit();
  });
  // Comes after the quit callbacks so that settings they change are written too, without the wait
  // that follows a failed save.
  settings_.Save();
}

}  // namespace mc
