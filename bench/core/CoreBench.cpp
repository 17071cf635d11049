// Cost of the frame loop itself.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace mc;

namespace {
struct Spinner : Behaviour {
  void Update() override { transform().Rotate({0.f, 1.f, 0.f}); }
};

// 10 000 objects in a hierarchy of 100 groups; a tenth carry a behaviour.
void BuildObjects(int count, bool behaviours) {
  GameObject* group = nullptr;
  for (int i = 0; i < count; ++i) {
    if (i % 100 == 0) group = GameObject::Create("group" + std::to_string(i / 100));
    auto* o = GameObject::Create("o" + std::to_string(i), &group->transform());
    if (behaviours && i % 10 == 0) o->AddComponent<Spinner>();
  }
}

void BM_EmptyFrame10kObjects(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  World world;
  BuildObjects(10'000, false);
  for (auto _ : state) world.Step(1.f / 60.f);
}
BENCHMARK(BM_EmptyFrame10kObjects);

void BM_Frame10kObjects1kBehaviours(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  World world;
  BuildObjects(10'000, true);
  for (auto _ : state) world.Step(1.f / 60.f);
}
BENCHMARK(BM_Frame10kObjects1kBehaviours);
}  // namespace
