// Cost of the motion phase: cars on the city's lane loops (smooth curves, facing the way they
// go) and UI tweens, against an empty frame in the same run; and building the lanes at load.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/motion/LaneLoops.h"
#include "engine/motion/MotionSystem.h"
#include "engine/motion/PathMover.h"
#include "engine/motion/Sequence.h"
#include "engine/ui/Image.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {

// Both directions use the same six street positions, 60 apart from -150 to 150.
StreetGrid CityStreets() {
  StreetGrid g;
  g.alongZ = g.alongX = {-150, -90, -30, 30, 90, 150};
  g.width = 14.f;
  g.cuts.push_back({40, 98, 140, 142});
  return g;
}

// The paths are shared and const, so many cars can follow one lane without a copy each.
std::vector<std::shared_ptr<const Path>> CityLanes() {
  std::vector<std::shared_ptr<const Path>> lanes;
  for (auto& loop : BlockLaneLoops(CityStreets()))
    lanes.push_back(std::make_shared<const Path>(std::move(loop), true, Path::Curve::CatmullRom));
  return lanes;
}

// The argument is the number of cars. With 0 the world, motion system and lanes are still set up,
// which gives the empty frame to subtract from the others.
void BM_FrameWithCars(benchmark::State& state) {
  test::TestWorld w(1.f / 60.f);
  MotionSystem motion;
  w.world.AddSystem(&motion);
  auto lanes = CityLanes();
  for (int i = 0; i < state.range(0); ++i) {
    auto* car = GameObject::Create("car" + std::to_string(i));
    auto* m = car->AddComponent<PathMover>();
    // Cars are dealt out to the lanes in turn, which needs at least one lane. Speeds cycle through
    // 9 to 12 and starts are 37 apart: car 5 goes at 10 from distance 185.
    m->path = lanes[static_cast<std::size_t>(i) % lanes.size()];
    m->speed = 9.f + static_cast<float>(i % 4);
    m->loopType = PathMover::LoopType::Loop;
    m->startDistance = static_cast<float>(i) * 37.f;
    m->turnSpeed = 180.f;
    m->StartMove();
  }
  // These frames run before timing starts, keeping first-frame work out of the result.
  w.Frames(5);
  for (auto _ : state) w.Frame();
  // Counts one item per car per frame, so the rate can be compared between car counts.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithCars)->Arg(0)->Arg(20)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_FrameWithFades(benchmark::State& state) {
  test::TestWorld w(1.f / 60.f);
  MotionSystem motion;
  w.world.AddSystem(&motion);
  auto* owner = GameObject::Create("hud");
  for (int i = 0; i < state.range(0); ++i) {
    auto* image = GameObject::Create("hint" + std::to_string(i))->AddComponent<Image>();
    // The fade and the scaling run together for 0.4 s, then 0.2 s pass idle: 0.6 s a pass, about
    // 36 frames. Yoyo plays every other pass backwards.
    Sequence::Create(*owner)
        .Append(Tween::FadeTo(*image, 1.f, 0.4f).SetEase(Ease::InOutSine))
        .Join(Tween::ScaleTo(image->transform(), {1.2f, 1.2f, 1.f}, 0.4f))
        .AppendInterval(0.2f)
        .SetLoops(-1, TweenLoop::Yoyo)
        .SetUpdate(TimeMode::Unscaled);
  }
  w.Frames(5);
  for (auto _ : state) w.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithFades)->Arg(0)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_BuildCityLanes(benchmark::State& state) {
  // Keeps the compiler from dropping the unused result. The time covers making the grid, building
  // the paths and freeing them.
  for (auto _ : state) benchmark::DoNotOptimize(CityLanes());
}
BENCHMARK(BM_BuildCityLanes)->Unit(benchmark::kMillisecond);

}  // namespace
