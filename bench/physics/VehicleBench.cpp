// Cars on raycast vehicles driving and steering on a road, against the same bodies pushed along
// the road without wheels: the cost of the wheels per physics step, for a few cars and a crowd.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Measures physics steps of a row-by-row crowd of cars on a flat road, with wheels or as plain
// boxes. Both benchmarks go through Cars with the same bodies and masses, so the difference
// between their times at equal counts comes from the wheels and the way the cars are driven.
// Settling on the road happens before timing starts.
constexpr float kDt = 0.02f;

void Cars(benchmark::State& state, bool wheels) {
  using namespace mc;
  Log::SetEchoToStderr(false);
  World world;
  Time::fixedDeltaTime = kDt;
  PhysicsWorld physics;
  world.AddSystem(&physics);
  auto* road = GameObject::Create("Road");
  road->transform().SetPosition({0, -0.5f, 0});
  road->AddComponent<BoxCollider>()->SetSize({2000, 1, 2000});
  std::vector<RaycastVehicle*> cars;
  std::vector<Rigidbody*> pushed;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto* go = GameObject::Create("Car");
    // Ten cars to a row, 8 m apart, with rows 12 m apart: car 23 starts at x = 24, z = 24.
    go->transform().SetPosition({(i % 10) * 8.f, 1.2f, (i / 10) * 12.f});
    go->AddComponent<BoxCollider>()->SetSize({1.8f, 0.5f, 4.f});
    auto* body = go->AddComponent<Rigidbody>();
    body->SetMass(150.f);
    if (!wheels) {
      pushed.push_back(body);
      continue;
    }
    auto* car = go->AddComponent<RaycastVehicle>();
    // Of the flags that depend on z, the first is true for the pair at z = 1.4 and the last for
    // the pair at -1.4.
    for (float z : {1.4f, -1.4f})
      for (float x : {-0.8f, 0.8f}) car->AddWheel({{x, -0.1f, z}, 0.35f, z > 0.f, true, z < 0.f});
    car->throttle = 0.5f;
    cars.push_back(car);
  }
  world.Step(0.f);
  for (int i = 0; i < 50; ++i) world.Step(kDt);  // down on the road
  int step = 0;
  for (auto _ : state) {
    // One of the two lists is always empty. Steering swings between -1 and 1 about every 126
    // steps, or 2.5 s.
    for (auto* car : cars) car->steering = std::sin(step * 0.05f);
    // 1200 on a mass of 150 is 8 m/s² before friction, applied anew for each step.
    for (auto* body : pushed) body->AddRelativeForce({0.f, 0.f, 1200.f});
    world.Step(kDt);
    ++step;
  }
  state.counters["cars"] = count;
}

void BM_CarsOnWheels(benchmark::State& state) {
  Cars(state, true);
}
void BM_BodiesWithoutWheels(benchmark::State& state) {
  Cars(state, false);
}

BENCHMARK(BM_CarsOnWheels)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BodiesWithoutWheels)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
