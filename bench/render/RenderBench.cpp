// Frames of a city block on the machine's GL (llvmpipe when there is no GPU), at 1280x720:
// 2 000 buildings, 20 moving robots and cars, 500 particles and a HUD, beside a frame that only
// clears and presents. Each frame waits for the GPU, so the numbers are whole-frame times.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/app/Platform.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace mc {
namespace {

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

struct City {
  World world;
  std::unique_ptr<Platform> platform;

  City() {
    Log::SetEchoToStderr(false);
    Random::InitState(7);
    RenderSettings::Reset();
    platform = Platform::Create({.headless = true, .frames = true, .width = 1280, .height = 720});
    platform->Install(world);
    platform->render().drawEveryFrame = true;
    platform->render().syncEachFrame = true;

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
    world.Step(1.f / 60.f);
  }
  ~City() { platform.reset(); }
};

City& SharedCity() {
  static City city;
  return city;
}

void RunFrames(benchmark::State& state, bool clearOnly, bool shadows) {
  City& c = SharedCity();
  if (!c.platform->hasGpu()) {
    state.SkipWithError("no GL context");
    return;
  }
  c.platform->render().clearOnly = clearOnly;
  if (Light* sun = Light::sun()) sun->shadows = shadows;
  // RENDER_BENCH_SHOT=file.png keeps a picture of the benchmarked frame.
  if (const char* shot = std::getenv("RENDER_BENCH_SHOT"); shot && !clearOnly)
    c.platform->render().ScheduleScreenshot(shot, 0.0);
  for (auto _ : state) c.world.Step(1.f / 60.f);
  const auto& s = c.platform->render().lastFrameStats();
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["meshesDrawn"] = s.meshesDrawn;
  state.counters["particles"] = s.particles;
}

void BM_ClearAndSwapOnly(benchmark::State& state) {
  RunFrames(state, true, false);
}
void BM_CityFrame(benchmark::State& state) {
  RunFrames(state, false, true);
}
void BM_CityFrameNoShadows(benchmark::State& state) {
  RunFrames(state, false, false);
}

BENCHMARK(BM_ClearAndSwapOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_CityFrameNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
}  // namespace mc
