#pragma once
// A loaded scene: owns its root objects.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace mc {

class World;

class Scene {
 public:
  Scene(World& world, std::string name, int buildIndex)
      : world_(world), name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The world the scene belongs to: its objects take part in that world's frames.
  World& world() const { return world_; }
  const std::string& name() const { return name_; }
  // Index in the build order; -1 for the scene of objects that survive scene loads.
  int buildIndex() const { return buildIndex_; }
  // True once the scene has been activated: its objects receive lifecycle calls.
  bool isLoaded() const { return live_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  std::size_t rootCount() const { return roots_.size(); }

 private:
  friend class GameObject;
  friend class Transform;
  friend class World;
  World& world_;
  std::string name_;
  int buildIndex_;
  bool live_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace mc
