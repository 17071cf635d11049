// Frame cost of a headless level of the game with the city's traffic (20 cars) and pedestrians
// (30 people), beside the same level with either or both switched off before they start.
// Args: traffic on, pedestrians on.
#include <benchmark/benchmark.h>

#include "engine/app/EngineSystems.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/harness/TargetFinder.h"
#include "engine/ui/Button.h"
#include "game/citylife/Pedestrian.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameConstants.h"
#include "game/vehicles/TrafficDriver.h"

using namespace mc;

namespace {

constexpr float kDt = 1.f / 60.f;

void BM_LevelFrame(benchmark::State& state) {
  const bool traffic = state.range(0) != 0, pedestrians = state.range(1) != 0;
  Log::SetEchoToStderr(false);
  World world;
  EngineSystems engine(world, EngineOptions{});
  RegisterGameScenes();
  PlayerPrefs::SetInt("Active", 0);
  GameConstants::currentLevel = 1;  // a level that keeps all its traffic
  GameConstants::PlayLevel = true;
  world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
  GameObject* cityLife = FindTarget("Environment/CityLife", true);
  if (!cityLife) {
    state.SkipWithError("no Environment/CityLife");
    return;
  }
  for (const auto& group : cityLife->children())
    if ((group->name == "Traffic" && !traffic) || (group->name == "Pedestrians" && !pedestrians))
      group->SetActive(false);
  // Through the loading screen and the objective.
  for (int i = 0; i < static_cast<int>(9.3f / kDt); ++i) world.Step(kDt);
  if (GameObject* ok = FindTarget("op:OkButtonClicked", false)) ok->GetComponent<Button>()->Click();
  for (auto _ : state) world.Step(kDt);
  int cars = 0, people = 0;
  for (auto* d : cityLife->GetComponentsInChildren<TrafficDriver>()) cars += d->speed() > 0.f;
  for (auto* p : cityLife->GetComponentsInChildren<Pedestrian>()) people += p->isActiveAndEnabled();
  state.counters["cars_moving"] = cars;
  state.counters["pedestrians"] = people;
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// 6000 frames: 100 s of the level.
BENCHMARK(BM_LevelFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(6000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
