// Whole frames on the machine's GL (llvmpipe when there is no GPU), at 1280x720, each waiting
// for the GPU so the numbers are whole-frame times:
//   - clear and present only (what every frame costs at least);
//   - a city block: 2 000 buildings, 20 moving robots, 500 particles and a HUD, with and
//     without the sun's shadows;
//   - the real "GamePlay" frame: the game's city, HUD, robot in flight with its jets and
//     trails, level 6 (the burning tower's fire and smoke), beside a clear-and-present of the
//     same window, and that frame's UI alone.
// Counters: fps, the frame as a multiple of clear-and-present in the same run (xClear), the
// process's CPU time per frame over all threads (cpuAllMs: the rasteriser's threads too), and
// for the *Passes runs the milliseconds of each pass (the GPU is waited for between passes,
// which makes those runs a little slower overall).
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

// The game itself: level 6 after its loading screen and objective, the robot flying forward
// over the city with its jets and trails.
struct GamePlay : Scene {
  World w;
  std::unique_ptr<EngineSystems> engine;
  World& world() override { return w; }
  Platform& platform() override { return engine->platform(); }

  static void Tap(const char* target) {
    if (GameObject* o = FindTarget(target, false))
      if (auto* b = o->GetComponent<Button>()) b->Click();
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) w.Step(kDt);
  }

  GamePlay() {
    Log::SetEchoToStderr(false);
    Random::InitState(3);
    RenderSettings::Reset();
    engine = std::make_unique<EngineSystems>(w, EngineOptions{.headless = true, .frames = true});
    RenderSystem& r = platform().render();
    r.syncEachFrame = true;
    r.drawEveryFrame = false;  // the loading screen needs no pictures
    RegisterGameScenes();
    StartAtLevel(6);
    Run(9.3f);
    Tap("op:OkButtonClicked");
    r.drawEveryFrame = true;
    Run(1.f);
    Tap("op:flyButtonPressed");
    Run(1.5f);
    Input::SetAxis("Vertical", 0.5f);
    Run(1.f);
  }
  ~GamePlay() override {
    Input::SetAxis("Vertical", 0.f);
    engine.reset();
  }
};

double& ClearMs(const char* scene) {
  static double city = 0.0, game = 0.0;
  return std::string_view(scene) == "game" ? game : city;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Frames(benchmark::State& state, Scene& scene, bool clearOnly, bool profile,
            const char* clearKey) {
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
    r.ScheduleScreenshot(std::string(shot) + "." + clearKey + ".png", 0.0);
  double passes[5] = {0, 0, 0, 0, 0};
  double cpu0 = CpuSeconds();
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    scene.world().Step(kDt);
    const auto& s = r.lastFrameStats();
    const float ms[5] = {s.textureViewsMs, s.shadowMs, s.reflectionMs, s.sceneMs, s.uiMs};
    for (int i = 0; i < 5; ++i) passes[i] += ms[i];
  }
  double wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  double n = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  double frameMs = wallMs / n;
  state.counters["fps"] = 1000.0 / frameMs;
  state.counters["cpuAllMs"] = (CpuSeconds() - cpu0) * 1000.0 / n;
  if (clearOnly) ClearMs(clearKey) = frameMs;
  if (!clearOnly && ClearMs(clearKey) > 0.0) state.counters["xClear"] = frameMs / ClearMs(clearKey);
  const auto& s = r.lastFrameStats();
  if (!clearOnly) {
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["meshesDrawn"] = s.meshesDrawn;
    state.counters["meshesCulled"] = s.meshesCulled;
    state.counters["shadowMovers"] = s.shadowCasters;
  }
  if (profile) {
    const char* names[5] = {"msPictures", "msShadows", "msReflection", "msScene", "msUi"};
    for (int i = 0; i < 5; ++i) state.counters[names[i]] = passes[i] / n;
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
void BM_GamePlayClearAndSwap(benchmark::State& state) {
  Frames(state, Use<GamePlay>(), true, false, "game");
}
void BM_GamePlayFrame(benchmark::State& state) {
  Frames(state, Use<GamePlay>(), false, false, "game");
}
void BM_GamePlayFramePasses(benchmark::State& state) {
  Frames(state, Use<GamePlay>(), false, true, "game");
}
// The same frame's UI alone (the world's cameras off): its draws and its pass's milliseconds.
void BM_GamePlayUiOnly(benchmark::State& state) {
  Scene& s = Use<GamePlay>();
  std::vector<Camera*> cams = Camera::allCameras();
  for (Camera* c : cams) c->SetEnabled(false);
  Frames(state, s, false, true, "game");
  for (Camera* c : cams) c->SetEnabled(true);
}

BENCHMARK(BM_ClearAndSwapOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_CityFrameNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_CityFramePasses)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_GamePlayClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_GamePlayFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_GamePlayFramePasses)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_GamePlayUiOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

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
