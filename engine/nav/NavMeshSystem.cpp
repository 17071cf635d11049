/*
 * Keeps one navigation mesh, its crowd and the list of agents in step. Build looks a mesh up by
 * the geometry's fingerprint: the current mesh, then memory, then disk, and builds one when these
 * fail. A mesh from anywhere but the current one goes through Install, which swaps runtime and
 * driver and places the listed agents again. The driver refers to the runtime, so it is made after
 * the runtime and dropped before it. Animate then steps the agents through the driver each frame.
 */
#include "engine/nav/NavMeshSystem.h"

#include <chrono>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TempFiles.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/detail/CrowdDriver.h"
#include "engine/nav/detail/NavMeshCache.h"
#include "engine/nav/detail/NavMeshFile.h"
#include "engine/nav/detail/NavRuntime.h"
#include "engine/nav/detail/TileMeshBuilder.h"

namespace mc {

namespace {
// A longer text is cut to 159 characters and the closing zero.
std::string Summary(const char* what, double seconds, int tiles, int polygons) {
  char line[160];
  std::snprintf(line, sizeof line, "nav: navigation mesh %s in %.3f s (%d tiles, %d polygons)",
                what, seconds, tiles, polygons);
  return line;
}
}  // namespace

NavMeshSystem::NavMeshSystem(int maxAgents)
    : maxAgents_(maxAgents), cache_(std::make_unique<detail::NavMeshCache>()) {}

NavMeshSystem::~NavMeshSystem() {
  // Agents hold a plain pointer to this system, which would dangle if they outlive it.
  for (NavMeshAgent* a : agents_) {
    a->system_ = nullptr;
    a->crowdIndex_ = -1;
  }
  agents_.clear();
  driver_.reset();
  runtime_.reset();
  if (World::exists()) World::current().RemoveSystem(this);
}

NavMeshSystem* NavMeshSystem::Find() {
  return World::exists() ? World::current().FindSystem<NavMeshSystem>() : nullptr;
}

void NavMeshSystem::SetCacheFolder(const std::filesystem::path& folder) {
  cache_->folder = folder;
  // Writes of runs killed before their rename.
  if (!folder.empty()) RemoveStaleTempFiles(folder);
}

bool NavMeshSystem::hasMesh() const {
  return runtime_ != nullptr;
}

const NavMeshBuildSettings& NavMeshSystem::settings() const {
  static const NavMeshBuildSettings kNone{};
  return runtime_ ? runtime_->settings() : kNone;
}

NavMeshSystem::BuildReport NavMeshSystem::Build(const std::vector<GameObject*>& roots,
                                                const NavMeshBuildSettings& settings) {
  return Build(NavMeshGeometry::FromStaticColliders(roots, settings.layerMask), settings);
}

NavMeshSystem::BuildReport NavMeshSystem::Build(const NavMeshGeometry& geometry,
                                                const NavMeshBuildSettings& settings) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  AdoptLiveAgents();
  BuildReport report;
  report.key = geometry.Fingerprint(settings);
  // Fills the shared report as well as returning it, so some callers ignore the result and log
  // from the report. Counts come from the current runtime, so a new mesh must be installed first;
  // on failure they stay 0 even if an old mesh remains.
  auto finish = [&](Source source) {
    report.source = source;
    report.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (runtime_ && source != Source::Failed) {
      report.tiles = runtime_->tileCount();
      report.polygons = runtime_->polygonCount();
    }
    return report;
  };
  // The key alone is not enough: it is 0 without a mesh, and a fingerprint could be 0 too.
  if (runtime_ && report.key == currentKey_) return finish(Source::Memory);

  std::string why;
  if (auto kept = cache_->Find(report.key)) {
    if (Install(kept, report.key, why)) return finish(Source::Memory);
  }

  const std::filesystem::path file = cache_->folder.empty()
                                         ? std::filesystem::path{}
                                         : detail::NavMeshFileName(cache_->folder, report.key);
  if (!file.empty()) {
    auto read = std::make_shared<detail::NavMeshTiles>();
    read->settings = settings;
    if (detail::ReadNavMeshFile(file, report.key, *read, why)) {
      if (Install(read, report.key, why)) {
        cache_->Put(report.key, read);
        finish(Source::Disk);
        Log::Info(Summary("read from the cache", report.seconds, report.tiles, report.polygons));
        return report;
      }
      why = "unusable (" + why + ")";
    }
    // Matches the reader's text word for word: a file that is simply absent is no problem, and any
    // other reason is logged. The problem stays in the report even when the new build succeeds.
    if (why != "no cached mesh") {
      report.problem = "the cached mesh " + file.string() + " is " + why;
      Log::Warning("nav: " + report.problem + "; building it again");
    }
  }

  auto built = std::make_shared<detail::NavMeshTiles>();
  if (!detail::BuildTiles(geometry, settings, *built, why) || !Install(built, report.key, why)) {
    report.problem = why;
    Log::Warning("nav: no navigation mesh: " + why);
    return finish(Source::Failed);
  }
  cache_->Put(report.key, built);
  finish(Source::Built);
  Log::Info(Summary("built", report.seconds, report.tiles, report.polygons));
  if (!file.empty() && !detail::WriteNavMeshFile(file, report.key, *built, why))
    Log::Warning("nav: the mesh is not kept for the next run: " + why);
  return report;
}

// Loads into a separate runtime first, so a failure returns with the old mesh, crowd and key
// untouched.
bool NavMeshSystem::Install(const std::shared_ptr<const detail::NavMeshTiles>& tiles,
                            std::uint64_t key, std::string& why) {
  auto runtime = std::make_unique<detail::NavRuntime>();
  if (!runtime->Load(*tiles, maxAgents_, why)) return false;
  // The old crowd goes with the old mesh; every agent starts again on the new one.
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  driver_.reset();
  runtime_ = std::move(runtime);
  driver_ = std::make_unique<detail::CrowdDriver>(*runtime_);
  currentKey_ = key;
  ++meshVersion_;
  for (NavMeshAgent* a : agents_) {
    // Agents that had arrived are placed but not sent off again.
    const bool going = a->hasDestination_ && !a->arrived_;
    a->offMeshReported_ = false;
    if (driver_->Place(*a, a->transform().position()) && going)
      driver_->RequestMove(*a, a->destination_);
  }
  return true;
}

// Destinations and the memory cache are kept, so agents still under way are sent on again by the
// next Install that can place them.
void NavMeshSystem::Clear() {
  for (NavMeshAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->hasPath_ = false;
  }
  driver_.reset();
  runtime_.reset();
  currentKey_ = 0;
  ++meshVersion_;
}

// Without a mesh the agent just joins the list, and Install places it later.
void NavMeshSystem::Register(NavMeshAgent* agent) {
  if (agent->system_) return;
  agent->system_ = this;
  agent->slot_ = agents_.size();
  agents_.push_back(agent);
  agent->placedAt_ = agent->transform().position();
  if (driver_) driver_->Place(*agent, agent->placedAt_);
}

void NavMeshSystem::Unregister(NavMeshAgent* agent) {
  if (agent->system_ != this) return;
  if (driver_) driver_->Remove(*agent);
  const std::size_t slot = agent->slot_;
  // The last agent fills the gap, so removal needs no search but changes the order: of five
  // agents, removing slot 1 moves the one in slot 4 there, and its slot_ becomes 1.
  agents_[slot] = agents_.back();
  agents_[slot]->slot_ = slot;
  agents_.pop_back();
  agent->system_ = nullptr;
  agent->crowdIndex_ = -1;
}

void NavMeshSystem::AdoptLiveAgents() {
  // Agents enabled before this system joined the world have not found it yet.
  if (adopted_ || !World::exists()) return;
  // Set only once a world exists, so earlier calls try again later; after that the scenes are not
  // searched again.
  adopted_ = true;
  World::current().ForEachLoadedScene([this](Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects())
      for (NavMeshAgent* a : root->GetComponentsInChildren<NavMeshAgent>())
        if (a->isActiveAndEnabled() && !a->system_) Register(a);
  });
}

void NavMeshSystem::Animate() {
  AdoptLiveAgents();
  if (driver_) driver_->Update(agents_, Time::deltaTime);
}

void NavMeshSystem::Surface(std::vector<Vector3>& triangles, std::vector<Vector3>& outline) const {
  triangles.clear();
  outline.clear();
  if (runtime_) runtime_->Surface(triangles, outline);
}

}  // namespace mc
