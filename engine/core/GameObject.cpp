/*
 * Builds the object tree of a scene, keeps the effective active state of its objects and searches
 * them. Parents own their children and scenes own the roots. RefreshActive combines the parent's
 * state with the object's own flag, has the world activate or deactivate the components, and then
 * passes the change down. The searches return only active objects of the loaded scenes.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace mc {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::~GameObject() {
  // Children and components go first, while this object is still whole.
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  World& world = World::current();
  // A child takes its parent's scene; a root goes to the world's creation scene.
  Scene* scene = parent ? parent->gameObject()->scene_ : &world.creationScene();
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = owned.get();
  raw->scene_ = scene;
  if (parent) {
    raw->parent_ = parent->gameObject();
    raw->parent_->children_.push_back(std::move(owned));
  } else {
    scene->roots_.push_back(std::move(owned));
  }
  // Comes after the object is placed in the tree, because it reads both the parent and the scene.
  // A new object begins inactive, so this is its first switch to active.
  raw->RefreshActive();
  return raw;
}

std::string GameObject::path() const {
  std::string p = name;
  // Puts each ancestor in front: for C under B under A, the text grows from C to B/C to A/B/C.
  for (const GameObject* o = parent_; o; o = o->parent_) p.insert(0, o->name + "/");
  return p;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::RefreshActive() {
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  bool now = parentActive && activeSelf_ && !destroying_;
  // With no change the subtree is left alone, and no hook runs twice for the same state.
  if (now == activeInHierarchy_) return;
  // Set before the hooks run, so a hook that reads the state or calls SetActive works from the new
  // one.
  activeInHierarchy_ = now;
  World& world = scene_->world();
  bool hooks = world.LifecycleRuns(scene_);
  if (now) {
    // The index stays valid when a hook adds components and the vector reallocates. The loop ends
    // early if a hook switches the object off.
    if (hooks)
      for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i)
        world.ActivateComponent(components_[i].get());
  } else if (hooks) {
    for (std::size_t i = 0; i < components_.size(); ++i)
      world.DeactivateComponent(components_[i].get());
  }
  // A hook may have switched this object again; children follow the current state.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive();
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetSceneRecursive(scene);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  World& world = scene_->world();
  // On an inactive object, activation is left to RefreshActive.
  if (activeInHierarchy_ && world.LifecycleRuns(scene_)) world.ActivateComponent(raw);
}

namespace {
template <class Fn>
GameObject* Walk(GameObject* o, Fn& match) {
  // An inactive object hides its whole subtree from the search.
  if (!o->activeInHierarchy()) return nullptr;
  if (match(o)) return o;
  for (auto& c : o->children())
    if (auto* hit = Walk(c.get(), match)) return hit;
  return nullptr;
}

template <class Fn>
GameObject* FindInLoadedScenes(Fn match) {
  GameObject* found = nullptr;
  World::current().ForEachLoadedScene([&](Scene& s) {
    if (found) return;
    for (auto* root : s.GetRootGameObjects())
      if ((found = Walk(root, match))) return;
  });
  return found;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  auto slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    return FindInLoadedScenes([&](GameObject* o) { return o->name == nameOrPath; });
  }
  // For A/B/C the root name is A and the rest is B/C. Roots may share a name, so one without that
  // path does not end the search.
  std::string_view rootName = nameOrPath.substr(0, slash);
  std::string_view rest = nameOrPath.substr(slash + 1);
  GameObject* found = nullptr;
  World::current().ForEachLoadedScene([&](Scene& s) {
    if (found) return;
    for (auto* root : s.GetRootGameObjects()) {
      if (root->name != rootName || !root->activeInHierarchy_) continue;
      if (Transform* t = root->transform().Find(rest); t && t->gameObject()->activeInHierarchy_) {
        found = t->gameObject();
        return;
      }
    }
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  return FindInLoadedScenes([&](GameObject* o) { return o->tag == t; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  FindInLoadedScenes([&](GameObject* o) {
    if (o->tag == t) out.push_back(o);
    // Reporting no match keeps the walk going through all active objects, parents before their
    // children.
    return false;
  });
  return out;
}

}  // namespace mc
