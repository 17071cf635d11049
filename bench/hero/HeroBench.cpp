// Frame cost of a headless level with the robot flying a lap of the whole city, beside the frame
// of an empty scene on the same engine modules.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/app/EngineSystems.h"
#include "engine/app/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "game/flow/GamePlayManager.h"
#include "game/hero/HeroCtrl.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameConstants.h"

using namespace mc;

namespace {

constexpr float kDt = 1.f / 60.f;

void BM_EmptySceneFrame(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  World world;
  EngineSystems engine(world, EngineOptions{});
  world.RegisterScene("Empty", [] {});
  world.LoadSceneNow(0);
  for (auto _ : state) world.Step(kDt);
}
BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMillisecond);

// A lap over the street grid at 30 m: the outer ring, then tighter rings to the centre.
std::vector<Vector3> CityLap() {
  std::vector<Vector3> lap;
  for (float r : {150.f, 90.f, 30.f}) {
    float y = 30.f;
    lap.push_back({-r, y, -r});
    lap.push_back({r, y, -r});
    lap.push_back({r, y, r});
    lap.push_back({-r, y, r});
  }
  lap.push_back({0.f, 30.f, -20.f});
  return lap;
}

// Flies the lap from the level start, one frame per iteration; range(0) is the robot, range(1)
// whether every frame is drawn. Every run starts from the same take-off, so runs with the same
// number of iterations cover the same stretch of the flight.
void FlyTheLap(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  World world;
  EngineOptions options;
  options.frames = state.range(1) != 0;  // draw every frame through the offscreen GL context
  EngineSystems engine(world, options);
  if (options.frames && !engine.platform().hasGpu()) {
    state.SkipWithError("no GL context");
    return;
  }
  if (options.frames) {
    engine.platform().render().drawEveryFrame = true;
    engine.platform().render().syncEachFrame = true;
  }
  RegisterGameScenes();
  PlayerPrefs::SetInt("Active", static_cast<int>(state.range(0)));
  GameConstants::currentLevel = 3;
  GameConstants::PlayLevel = true;
  world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
  // Through the loading screen and the objective.
  for (int i = 0; i < static_cast<int>(9.3f / kDt); ++i) world.Step(kDt);
  if (auto* ok = GameObject::Find("Canvas/GpUiManager/ObjectiveDialogue/Box/Ok"))
    ok->GetComponent<Button>()->Click();
  auto* gameplay = GameObject::Find("GamePlayManager")->GetComponent<GamePlayManager>();
  GameObject* robot = gameplay->robot();
  HeroCtrl* hero = robot->GetComponent<HeroCtrl>();
  hero->flySpeed = 30.f;  // a lap in a couple of minutes of game time
  gameplay->OnFlyPressed();
  for (int i = 0; i < 30; ++i) world.Step(kDt);

  const std::vector<Vector3> lap = CityLap();
  std::size_t next = 0;
  int laps = 0;
  double metres = 0;
  Vector3 last = robot->transform().position();
  Input::SetAxis("Vertical", 1.f);
  for (auto _ : state) {
    // Steer: face the next waypoint, and pitch the view to hold its height.
    Transform& t = robot->transform();
    Vector3 to = lap[next] - t.position();
    Vector3 flat{to.x, 0.f, to.z};
    if (glm::length(flat) < 8.f) {
      next = (next + 1) % lap.size();
      if (next == 0) ++laps;
    } else {
      Quaternion want = math::LookRotation(flat);
      t.SetRotation(math::RotateTowards(t.rotation(), want, 180.f * kDt));
    }
    Input::SetAxis("Vertical_Touch", math::Clamp(to.y * 0.05f, -0.3f, 0.3f));
    world.Step(kDt);
    metres += glm::length(t.position() - last);
    if (std::getenv("HERO_BENCH_TRACE") && (Time::frameCount % 120) == 0)
      std::fprintf(stderr, "t %.1f pos %.1f %.1f %.1f next %zu vel %.1f state %d\n", Time::time,
                   t.position().x, t.position().y, t.position().z, next,
                   glm::length(robot->GetComponent<Rigidbody>()->velocity()),
                   static_cast<int>(hero->baseState));
    last = t.position();
  }
  Input::SetAxis("Vertical", 0.f);
  Input::SetAxis("Vertical_Touch", 0.f);
  state.counters["flown_m"] = metres;
  state.counters["laps"] = laps + static_cast<double>(next) / lap.size();
  state.counters["renderers"] = static_cast<double>(MeshRenderer::live().size());
  state.counters["flying"] = hero->PlayerState() ? 1 : 0;
  if (options.frames)
    state.counters["drawn_meshes"] = engine.platform().render().lastFrameStats().meshesDrawn;
}
// The drawn frame beside the undrawn one, over the same first 10 s of the lap (software GL on a
// machine without a GPU makes a longer drawn run slow). Args: robot, drawn.
void BM_CityFlightFrame(benchmark::State& state) {
  FlyTheLap(state);
}
BENCHMARK(BM_CityFlightFrame)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// The whole lap undrawn (about 2800 m at 30 m/s, 5600 frames), for two robots. Args: robot, 0.
void BM_CityLapFrame(benchmark::State& state) {
  FlyTheLap(state);
}
BENCHMARK(BM_CityLapFrame)
    ->Args({0, 0})
    ->Args({3, 0})
    ->Iterations(6000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
