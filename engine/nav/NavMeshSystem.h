#pragma once
// The navigation system: holds the navigation mesh of the running world and moves its agents.
// One per run, added to the world after physics and before the animators:
//   NavMeshSystem nav; World::current().AddSystem(&nav);
//   nav.Build(NavMeshGeometry::FromStaticColliders({city}, 1u), settings);
// Meshes are cached by their geometry's fingerprint: in memory for the run, and on disk in the
// cache folder, so the same scenery is built once. Agents move in the systems' Animate phase.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshGeometry.h"

namespace mc {

class GameObject;
class NavMeshAgent;

namespace detail {
class NavRuntime;
class CrowdDriver;
struct NavMeshCache;
struct NavMeshTiles;
}  // namespace detail

class NavMeshSystem : public System {
 public:
  enum class Source { Built, Memory, Disk, Failed };
  struct BuildReport {
    Source source = Source::Failed;
    std::uint64_t key = 0;
    double seconds = 0.0;
    int tiles = 0;
    int polygons = 0;
    std::string problem;  // why it failed, or why the disk cache was not used
  };

  explicit NavMeshSystem(int maxAgents = 256);
  ~NavMeshSystem() override;
  NavMeshSystem(const NavMeshSystem&) = delete;
  NavMeshSystem& operator=(const NavMeshSystem&) = delete;

  // The navigation system of the current world, or null.
  static NavMeshSystem* Find();

  // Where meshes are kept between runs; empty (the default): in memory only.
  void SetCacheFolder(const std::filesystem::path& folder);

  // Makes the mesh of this geometry the current one: from memory, from the disk cache, or
  // built. The agents are put on the new mesh where they stand. On failure the current mesh
  // stays and the reason is logged.
  BuildReport Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
  // The same, from the static colliders under `roots` on the settings' layers.
  BuildReport Build(const std::vector<GameObject*>& roots, const NavMeshBuildSettings& settings);
  // No mesh: every agent is off it.
  void Clear();

  bool hasMesh() const;
  const NavMeshBuildSettings& settings() const;
  // Counts changes of the current mesh (for views that draw it).
  std::uint64_t meshVersion() const { return meshVersion_; }

  void Animate() override;

  const std::vector<NavMeshAgent*>& agents() const { return agents_; }
  // The floor as triangles (three points each) and its outline (two points each), for drawing.
  void Surface(std::vector<Vector3>& triangles, std::vector<Vector3>& outline) const;

  // For the module's own classes.
  detail::NavRuntime* runtime() { return runtime_.get(); }
  detail::CrowdDriver* driver() { return driver_.get(); }

 private:
  friend class NavMeshAgent;
  void Register(NavMeshAgent* agent);
  void Unregister(NavMeshAgent* agent);
  bool Install(const std::shared_ptr<const detail::NavMeshTiles>& tiles, std::uint64_t key,
               std::string& why);
  void AdoptLiveAgents();

  int maxAgents_;
  std::unique_ptr<detail::NavMeshCache> cache_;
  std::unique_ptr<detail::NavRuntime> runtime_;
  std::unique_ptr<detail::CrowdDriver> driver_;
  std::uint64_t currentKey_ = 0;
  std::uint64_t meshVersion_ = 0;
  std::vector<NavMeshAgent*> agents_;
  bool adopted_ = false;
};

}  // namespace mc
