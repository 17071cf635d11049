// Whole frames on the machine's GL (llvmpipe when there is no GPU), at 1280x720, each waiting
// for the GPU so the numbers are whole-frame times:
//   - clear and present only (what every frame costs at least);
//   - a city block: 2 000 buildings, 20 moving robots, 500 particles and a HUD, with and
//     without the sun's shadows;
//   - the real "GamePlay" frame at a fixed moment of level 1, 17 and 19 (the game's city, the
//     HUD, traffic, people and enemies moving), beside a clear-and-present of the same window, and
//     level 1's UI alone.
// Counters: fps, draw calls, triangles and the UI's quads (mean per frame), the frame as a multiple
// of clear-and-present in the same run (xClear), the process's CPU time per frame over all threads
// (cpuAllMs: the rasteriser's threads too), and for the *Passes runs the milliseconds of each pass
// (the GPU is waited for between passes, which makes those runs a little slower overall).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/EngineSystems.h"
#include "engine/app/Platform.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/harness/TargetFinder.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameScenes.h"

namespace mc {
namespace {

constexpr float kDt = 1.f / 60.f;

class Circler : public Behaviour {
 public:
  float radius = 10.f, speed = 1.f, phase = 0.f;
  Vector3 centre{0.f};

 protected:
  void Update() override {
    phase += speed * 0.016f;
    transform().SetPosition(centre + Vector3{std::cos(phase) * radius,
                                             1.f + std::sin(phase * 3) * 0.5f,
                                             std::sin(phase) * radius});
    transform().SetEulerAngles({0.f, -phase * math::Rad2Deg, 0.f});
  }
};

// One scene at a time: each holds a window, and the benchmarks of a scene run together.
struct Scene {
  virtual ~Scene() = default;
  virtual World& world() = 0;
  virtual Platform& platform() = 0;
};

std::unique_ptr<Scene>& CurrentScene() {
  static std::unique_ptr<Scene> scene;
  return scene;
}

template <class T>
T& Use() {
  auto& s = CurrentScene();
  if (!dynamic_cast<T*>(s.get())) {
    s.reset();  // the old window goes first
    s = std::make_unique<T>();
  }
  return static_cast<T&>(*s);
}

struct City : Scene {
  World w;
  std::unique_ptr<Platform> p;
  World& world() override { return w; }
  Platform& platform() override { return *p; }

  City() {
    Log::SetEchoToStderr(false);
    Random::InitState(7);
    RenderSettings::Reset();
    p = Platform::Create({.headless = true, .frames = true, .width = 1280, .height = 720});
    p->Install(w);
    p->render().drawEveryFrame = true;
    p->render().syncEachFrame = true;

    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->farClipPlane = 600.f;
    cam->transform().SetPosition({0, 18, -40});
    cam->transform().LookAt({0, 4, 60});
    GameObject::Create("Sun")->AddComponent<Light>();
    GameObject::Find("Sun")->transform().SetEulerAngles({50, 30, 0});
    GameObject::Create("Ground")->AddComponent<MeshRenderer>(Mesh::Plane(800, 800),
                                                             Material{{0.35f, 0.37f, 0.36f, 1}});

    // 2 000 buildings on a 50 x 40 grid of blocks with streets between them.
    auto* city = GameObject::Create("City");
    for (int i = 0; i < 2000; ++i) {
      int gx = i % 50, gz = i / 50;
      auto* b = GameObject::Create("Building", &city->transform());
      float h = 4.f + static_cast<float>(Random::Range(0, 12)) * 2.f;
      float tint = 0.5f + static_cast<float>(Random::Range(0, 40)) / 100.f;
      b->AddComponent<MeshRenderer>(Mesh::Box(), Material{{tint, tint * 0.95f, tint * 0.9f, 1}});
      b->transform().SetPosition(
          {(static_cast<float>(gx) - 25.f) * 14.f, h * 0.5f, static_cast<float>(gz) * 14.f});
      b->transform().SetLocalScale({9.f, h, 9.f});
    }
    // 20 robots and cars: compounds of rounded shapes circling the streets.
    auto body = Mesh::Combine(
        {{Mesh::RoundedBox({1.2f, 1.4f, 0.8f}, 0.2f), glm::translate(Matrix4{1.f}, {0, 1.6f, 0})},
         {Mesh::Sphere(0.35f), glm::translate(Matrix4{1.f}, {0, 2.6f, 0})},
         {Mesh::Capsule(0.2f, 1.2f), glm::translate(Matrix4{1.f}, {-0.3f, 0.6f, 0})},
         {Mesh::Capsule(0.2f, 1.2f), glm::translate(Matrix4{1.f}, {0.3f, 0.6f, 0})}});
    for (int i = 0; i < 20; ++i) {
      auto* r = GameObject::Create("Robot");
      r->AddComponent<SkinnedMeshRenderer>(
          body, Material{{0.2f + 0.04f * static_cast<float>(i), 0.4f, 0.8f, 1}});
      auto* c = r->AddComponent<Circler>();
      c->radius = 6.f + static_cast<float>(i);
      c->centre = {0, 0, 20};
      c->phase = static_cast<float>(i);
    }
    // 500 live particles: jets, sparks and dust.
    for (int i = 0; i < 5; ++i) {
      auto* e = GameObject::Create("Effect");
      e->transform().SetPosition({-20.f + 10.f * static_cast<float>(i), 2, 15});
      e->transform().SetEulerAngles({-90, 0, 0});
      auto* ps = e->AddComponent<ParticleSystem>();
      ps->maxParticles = 100;
      ps->emission.rateOverTime = 200.f;
      ps->startLifetime = {1.f, 2.f};
      ps->startSize = {0.3f, 0.8f};
      ps->additive = i % 2 == 0;
      ps->Simulate(3.f);
    }
    // A HUD: health bar, buttons with labels, joystick.
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 8; ++i) {
      auto* o = GameObject::Create("Button", &canvas->transform());
      o->AddComponent<RectTransform>()->Place(
          {1, 0},
          {-80.f - 110.f * static_cast<float>(i % 4), 80.f + 110.f * static_cast<float>(i / 4)},
          {96, 96});
      auto* img = o->AddComponent<Image>();
      img->shape = Image::Shape::Circle;
      img->color = {0, 0, 0, 0.4f};
      auto* l = GameObject::Create("Label", &o->transform());
      l->AddComponent<RectTransform>()->FillParent();
      l->AddComponent<Text>()->text = "FIRE";
    }
    auto* bar = GameObject::Create("Health", &canvas->transform());
    bar->AddComponent<RectTransform>()->Place({0, 1}, {180, -40}, {300, 24});
    auto* hb = bar->AddComponent<Image>();
    hb->shape = Image::Shape::Rounded;
    hb->fillAmount = 0.7f;
    // Two seconds of frames first: still scenery settles into the shadow cache, as in a level.
    for (int i = 0; i < 150; ++i) w.Step(kDt);
  }
  ~City() override { p.reset(); }
};

// The game itself at a fixed moment of a level: its loading screen and objective done, the
// robot standing where the level starts with the HUD up, while traffic, people and (in a
// battle) the enemies move. Each benchmark builds its scene afresh and plays the same frames,
// so its workload is the same whether it runs alone or after the others.
struct GamePlay : Scene {
  World w;
  std::unique_ptr<EngineSystems> engine;
  int level = 0;
  World& world() override { return w; }
  Platform& platform() override { return engine->platform(); }

  static bool Tap(const char* target) {
    if (GameObject* o = FindTarget(target, false))
      if (auto* b = o->GetComponent<Button>()) {
        b->Click();
        return true;
      }
    return false;
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) w.Step(kDt);
  }

  explicit GamePlay(int lvl) : level(lvl) {
    Log::SetEchoToStderr(false);
    Random::InitState(3);
    RenderSettings::Reset();
    engine = std::make_unique<EngineSystems>(w, EngineOptions{.headless = true, .frames = true});
    RenderSystem& r = platform().render();
    r.syncEachFrame = true;
    r.drawEveryFrame = false;  // the loading screen and cut scene need no pictures
    RegisterGameScenes();
    StartAtLevel(level);
    // The objective comes after the loading screen (and a battle's cut scene).
    for (int i = 0; i < 20 * 60 && !Tap("op:OkButtonClicked"); ++i) w.Step(kDt);
    r.drawEveryFrame = true;
    Run(2.f);
  }
  ~GamePlay() override { engine.reset(); }
};

// A fresh scene of `level` for each benchmark that asks.
GamePlay& FreshGamePlay(int level) {
  auto& s = CurrentScene();
  s.reset();
  auto g = std::make_unique<GamePlay>(level);
  GamePlay& ref = *g;
  s = std::move(g);
  return ref;
}

// BM_ClearAndSwapOnly's frame, once it ran.
double& ClearMs() {
  static double ms = 0.0;
  return ms;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// `interleaveClear`: a clear-and-present frame before each frame, timed apart, so the ratio of
// the two sees the same load of the machine (the game moves on during both).
void Frames(benchmark::State& state, Scene& scene, bool clearOnly, bool profile, const char* name,
            bool interleaveClear = false) {
  Platform& p = scene.platform();
  if (!p.hasGpu()) {
    state.SkipWithError("no GL context");
    return;
  }
  RenderSystem& r = p.render();
  r.clearOnly = clearOnly;
  r.profilePasses = profile;
  // RENDER_BENCH_SHOT=file.png keeps a picture of the benchmarked frame.
  if (const char* shot = std::getenv("RENDER_BENCH_SHOT"); shot && !clearOnly && !profile)
    r.ScheduleScreenshot(std::string(shot) + "." + name + ".png", 0.0);
  double passes[6] = {0, 0, 0, 0, 0, 0};
  double draws = 0, triangles = 0, drawn = 0, culled = 0, movers = 0, parts = 0, uiQuads = 0;
  double passDraws[6] = {0, 0, 0, 0, 0, 0};
  int maxDraws = 0;
  double cpu0 = CpuSeconds();
  double wallMs = 0.0, clearTotalMs = 0.0;
  for (auto _ : state) {
    if (interleaveClear) {
      r.clearOnly = true;
      const auto c0 = Clock::now();
      scene.world().Step(kDt);
      clearTotalMs += MsSince(c0);
      r.clearOnly = clearOnly;
    }
    const auto t0 = Clock::now();
    scene.world().Step(kDt);
    wallMs += MsSince(t0);
    const auto& s = r.lastFrameStats();
    const float ms[6] = {s.textureViewsMs, s.shadowMs, s.reflectionMs, s.sceneMs, s.postMs, s.uiMs};
    for (int i = 0; i < 6; ++i) passes[i] += ms[i];
    draws += s.drawCalls;
    maxDraws = std::max(maxDraws, s.drawCalls);
    triangles += static_cast<double>(s.triangles);
    drawn += s.meshesDrawn;
    culled += s.meshesCulled;
    movers += s.shadowCasters;
    parts += s.groupParts;
    uiQuads += s.uiQuads;
    const int pd[6] = {s.textureViewDraws, s.shadowDraws, s.reflectionDraws,
                       s.sceneDraws,       s.postDraws,   s.uiDraws};
    for (int i = 0; i < 6; ++i) passDraws[i] += pd[i];
  }
  double n = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  double frameMs = wallMs / n;
  state.counters["fps"] = 1000.0 / frameMs;
  state.counters["cpuAllMs"] = (CpuSeconds() - cpu0) * 1000.0 / n;
  if (clearOnly) ClearMs() = frameMs;
  // Against BM_ClearAndSwapOnly of this run (the bare clear and present of a window this size),
  // and against the clear-and-present frames played between these (the game's own update
  // with nothing drawn).
  if (!clearOnly && ClearMs() > 0.0) state.counters["xClear"] = frameMs / ClearMs();
  if (interleaveClear) {
    state.counters["gameClearMs"] = clearTotalMs / n;
    state.counters["xGameClear"] = frameMs / std::max(clearTotalMs / n, 1e-3);
  }
  if (!clearOnly) {
    state.counters["drawCalls"] = draws / n;
    state.counters["maxDrawCalls"] = maxDraws;
    state.counters["triangles"] = triangles / n;
    state.counters["meshesDrawn"] = drawn / n;
    state.counters["meshesCulled"] = culled / n;
    state.counters["shadowMovers"] = movers / n;
    state.counters["groupParts"] = parts / n;
    state.counters["uiQuads"] = uiQuads / n;
    const char* names[6] = {"drawsPictures", "drawsShadows", "drawsReflection",
                            "drawsScene",    "drawsPost",    "drawsUi"};
    for (int i = 0; i < 6; ++i) state.counters[names[i]] = passDraws[i] / n;
  }
  if (profile) {
    const char* names[6] = {"msPictures", "msShadows", "msReflection", "msScene", "msPost", "msUi"};
    for (int i = 0; i < 6; ++i) state.counters[names[i]] = passes[i] / n;
  }
  r.clearOnly = false;
  r.profilePasses = false;
}

void SetSunShadows(bool on) {
  if (Light* sun = Light::sun()) sun->shadows = on;
}

void BM_ClearAndSwapOnly(benchmark::State& state) {
  Frames(state, Use<City>(), true, false, "city");
}
void BM_CityFrame(benchmark::State& state) {
  Scene& s = Use<City>();
  SetSunShadows(true);
  Frames(state, s, false, false, "city");
}
void BM_CityFrameNoShadows(benchmark::State& state) {
  Scene& s = Use<City>();
  SetSunShadows(false);
  Frames(state, s, false, false, "city");
  SetSunShadows(true);
}
void BM_CityFramePasses(benchmark::State& state) {
  Scene& s = Use<City>();
  SetSunShadows(true);
  Frames(state, s, false, true, "city");
}
// range(0): the level. Level 1 (a rescue in the busy streets) and level 19 (the heaviest
// battle: waves of four to six enemy robots downtown); 17 is the first battle.
void BM_GamePlayFrame(benchmark::State& state) {
  GamePlay& g = FreshGamePlay(static_cast<int>(state.range(0)));
  Frames(state, g, false, false, (std::string("game") + std::to_string(state.range(0))).c_str(),
         true);
}
void BM_GamePlayFramePasses(benchmark::State& state) {
  GamePlay& g = FreshGamePlay(static_cast<int>(state.range(0)));
  Frames(state, g, false, true, (std::string("game") + std::to_string(state.range(0))).c_str(),
         true);
}
// The same frames with the bloom off (the tone mapping stays): what the bloom's passes cost.
void BM_GamePlayFramePassesNoBloom(benchmark::State& state) {
  GamePlay& g = FreshGamePlay(static_cast<int>(state.range(0)));
  RenderSettings::bloom = false;
  Frames(state, g, false, true, (std::string("game") + std::to_string(state.range(0))).c_str(),
         true);
  RenderSettings::bloom = true;
}
// The same frame's UI alone (the world's cameras off): its draws and its pass's milliseconds.
void BM_GamePlayUiOnly(benchmark::State& state) {
  Scene& s = FreshGamePlay(1);
  std::vector<Camera*> cams = Camera::allCameras();
  for (Camera* c : cams) c->SetEnabled(false);
  Frames(state, s, false, true, "game1ui");
  for (Camera* c : cams) c->SetEnabled(true);
}

BENCHMARK(BM_ClearAndSwapOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_CityFrameNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_CityFramePasses)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
// A fixed number of frames: the same moments of play in every run.
BENCHMARK(BM_GamePlayFrame)
    ->Arg(1)
    ->Arg(17)
    ->Arg(19)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(90);
BENCHMARK(BM_GamePlayFramePasses)
    ->Arg(1)
    ->Arg(17)
    ->Arg(19)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(45);
BENCHMARK(BM_GamePlayFramePassesNoBloom)
    ->Arg(17)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(45);
BENCHMARK(BM_GamePlayUiOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(45);

}  // namespace
}  // namespace mc

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  mc::CurrentScene().reset();  // windows and GL go before the process's statics
  benchmark::Shutdown();
  return 0;
}
