// Cost of the frame loop itself.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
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

// A component kept in its world's live list, as renderers, colliders and buttons are.
struct Listed : Component {
  LiveList<Listed>::Slot live;
  void OnEnable() override { world().Live<Listed>().Add(this, live); }
  void OnDisable() override { live.Leave(); }
};

// Switching 100 groups of 100 listed components off and on again, groups in a scattered order
// (a screen closing and opening): each leaves and rejoins its world's list.
void BM_SwitchOff10kListedAndBack(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  World world;
  std::vector<GameObject*> groups;
  for (int g = 0; g < 100; ++g) {
    groups.push_back(GameObject::Create("group" + std::to_string(g)));
    for (int i = 0; i < 100; ++i)
      GameObject::Create("o", &groups.back()->transform())->AddComponent<Listed>();
  }
  for (auto _ : state) {
    for (int g = 0; g < 100; ++g) groups[(g * 37) % 100]->SetActive(false);
    for (int g = 0; g < 100; ++g) groups[(g * 37) % 100]->SetActive(true);
  }
  state.counters["listed"] = static_cast<double>(world.Live<Listed>().size());
}
BENCHMARK(BM_SwitchOff10kListedAndBack);
}  // namespace
