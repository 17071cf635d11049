// Navigation costs in the city: building its mesh, reading it back from the disk cache, and one
// frame of 30 agents chasing a moving target beside the same frame without agents.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/EngineSystems.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/scenes/CityBuilder.h"
#include "game/scenes/CityNavMesh.h"

using namespace mc;

namespace {

constexpr float kDt = 1.f / 60.f;

// A world with every engine module and the city's scenery, built like "GamePlay" builds it.
struct CityWorld {
  CityWorld() : engine(world, EngineOptions{}) {
    Log::SetEchoToStderr(false);
    world.RegisterScene("City", [this] { city = BuildCity(GameObject::Create("Environment")); });
    world.LoadSceneNow(0);
  }
  World world;
  EngineSystems engine;
  GameObject* city = nullptr;
};

std::filesystem::path BenchCache() {
  return std::filesystem::temp_directory_path() /
         ("mechcity-nav-bench-" + std::to_string(getpid()));
}

void BM_CollectCityGeometry(benchmark::State& state) {
  CityWorld w;
  const NavMeshBuildSettings settings = CityNavMeshSettings();
  for (auto _ : state) {
    NavMeshGeometry g = NavMeshGeometry::FromStaticColliders({w.city}, settings.layerMask);
    benchmark::DoNotOptimize(g.Fingerprint(settings));
  }
}
BENCHMARK(BM_CollectCityGeometry)->Unit(benchmark::kMillisecond);

void BM_BuildCityMesh(benchmark::State& state) {
  CityWorld w;
  const NavMeshBuildSettings settings = CityNavMeshSettings();
  const NavMeshGeometry g = NavMeshGeometry::FromStaticColliders({w.city}, settings.layerMask);
  int polygons = 0;
  for (auto _ : state) {
    NavMeshSystem nav;  // no cache folder: every build is a real one
    auto report = nav.Build(g, settings);
    if (report.source != NavMeshSystem::Source::Built) state.SkipWithError("no mesh");
    polygons = report.polygons;
  }
  state.counters["polygons"] = polygons;
  state.counters["triangles in"] = static_cast<double>(g.triangleCount());
}
BENCHMARK(BM_BuildCityMesh)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadCityMeshFromDisk(benchmark::State& state) {
  CityWorld w;
  const NavMeshBuildSettings settings = CityNavMeshSettings();
  const NavMeshGeometry g = NavMeshGeometry::FromStaticColliders({w.city}, settings.layerMask);
  const auto folder = BenchCache();
  {
    NavMeshSystem nav;
    nav.SetCacheFolder(folder);
    nav.Build(g, settings);
  }
  for (auto _ : state) {
    NavMeshSystem nav;
    nav.SetCacheFolder(folder);
    if (nav.Build(g, settings).source != NavMeshSystem::Source::Disk)
      state.SkipWithError("not read from the cache");
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadCityMeshFromDisk)->Unit(benchmark::kMillisecond);

// One frame of the city with `range(0)` agents running after a target that circles the central
// plaza; without agents the same frame of the same world.
void BM_ChaseFrame(benchmark::State& state) {
  CityWorld w;
  const auto folder = BenchCache();
  w.engine.nav().SetCacheFolder(folder);
  BuildCityNavMesh(w.city);
  const int count = static_cast<int>(state.range(0));
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < count; ++i) {
    auto* go = GameObject::Create("Agent" + std::to_string(i));
    // Spread over the streets around the centre.
    const float street = (i % 2 ? 30.f : -30.f), along = -140.f + 280.f * (i / 30.f);
    go->transform().SetPosition(i % 4 < 2 ? Vector3{street, 0, along} : Vector3{along, 0, street});
    auto* a = go->AddComponent<NavMeshAgent>();
    a->speed = 6.f;
    a->acceleration = 60.f;
    a->radius = 0.9f;
    a->height = 3.5f;
    agents.push_back(a);
  }
  int frame = 0;
  auto aim = [&] {
    const float t = static_cast<float>(frame) * kDt * 0.2f;
    const Vector3 target{20.f * std::cos(t), 0.f, 20.f * std::sin(t)};
    // Every agent is told again about every 0.3 s, in turns, as enemies do.
    for (std::size_t i = 0; i < agents.size(); ++i)
      if ((frame + static_cast<int>(i)) % 18 == 0) agents[i]->SetDestination(target);
    ++frame;
  };
  for (int i = 0; i < 120; ++i) {  // under way before timing
    aim();
    w.world.Step(kDt);
  }
  for (auto _ : state) {
    aim();
    w.world.Step(kDt);
  }
  int moving = 0;
  for (NavMeshAgent* a : agents) moving += a->hasPath() ? 1 : 0;
  state.counters["agents on their way"] = moving;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ChaseFrame)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
