// Cost of the animation phase: hero graphs with root motion, IK passes and limb poses, against
// an empty frame in the same run; and the parameter writes the hero makes every physics step.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/AnimContent.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {

// Stands in for the hero's own scripts, so that the animator's callbacks have work to do. Needs an
// Animator on the same object, since no method checks for null.
class Driver : public Behaviour {
 public:
  float phase = 0.f;
  void Update() override {
    auto* a = GetComponent<Animator>();
    phase += Time::deltaTime;
    // The two axes follow waves of different speed, so the blend keeps changing instead of
    // settling on one pose.
    a->SetFloat("AxisY", std::sin(phase), 0.15f, Time::deltaTime);
    a->SetFloat("AxisX", std::cos(phase * 0.7f), 0.15f, Time::deltaTime);
    a->SetBool("Grounded", true);
  }
  void OnAnimatorMove() override {
    auto* a = GetComponent<Animator>();
    // The root motion is applied by hand and scaled: a delta of 0.02 moves the robot 0.03.
    transform().SetPosition(transform().position() + a->deltaPosition() * 1.5f);
  }
  void OnAnimatorIK(int layer) override {
    auto* a = GetComponent<Animator>();
    // Each IK pass does a different job: layer 1 pins the left foot at the robot's position, layer
    // 2 turns the look towards a fixed point.
    if (layer == 1) {
      a->SetIKPosition(AvatarIKGoal::LeftFoot, transform().position());
      a->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 1.f);
    } else if (layer == 2) {
      a->SetLookAtPosition({0, 1, 22});
      a->SetLookAtWeight(1, 0.5f, 0.7f, 0, 0.5f);
    }
  }
};

// Builds a small bone tree under the robot first, then adds the Animator, then the Driver that
// relies on it.
GameObject* MakeRobot(int i) {
  auto* go = GameObject::Create("robot" + std::to_string(i));
  auto* root = GameObject::Create("rootBone", &go->transform());
  auto* torso = GameObject::Create("torso", &root->transform());
  for (const char* limb : {"head", "leftArm", "rightArm"})
    GameObject::Create(limb, &torso->transform());
  for (const char* limb : {"leftLeg", "rightLeg"}) GameObject::Create(limb, &root->transform());
  go->AddComponent<Animator>(AnimContent::Controller("hero_base"));
  go->AddComponent<Driver>();
  return go;
}

// Times whole world frames. Arg 0 makes no robots and so gives the frame cost to subtract from the
// others.
void BM_FrameWithHeroAnimators(benchmark::State& state) {
  test::TestWorld w(1.f / 60.f);
  AnimationSystem system;
  w.world.AddSystem(&system);
  for (int i = 0; i < state.range(0); ++i) MakeRobot(i);
  // Keeps the robots' first frames, with their start-up work, out of the measurement.
  w.Frames(5);
  for (auto _ : state) w.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // The system is declared after the world and so is destroyed before it. It must be taken out
  // while it still exists.
  w.world.RemoveSystem(&system);
}
BENCHMARK(BM_FrameWithHeroAnimators)
    ->Arg(0)
    ->Arg(1)
    ->Arg(16)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond);

// Calls the Animator directly, with no AnimationSystem in the world, to time one graph without the
// rest of the frame.
void BM_AnimatorUpdate(benchmark::State& state) {
  test::TestWorld w(1.f / 60.f);
  auto* go = MakeRobot(0);
  auto* anim = go->GetComponent<Animator>();
  anim->SetFloat("AxisY", 0.7f);
  anim->SetBool("Grounded", true);
  w.Frames(2);
  for (auto _ : state) anim->Update(1.f / 60.f);
}
BENCHMARK(BM_AnimatorUpdate);

void BM_SetFloatDamped(benchmark::State& state) {
  test::TestWorld w(1.f / 60.f);
  auto* anim = MakeRobot(0)->GetComponent<Animator>();
  float v = 0.f;
  for (auto _ : state) {
    anim->SetFloat("AxisY", v, 0.15f, 0.02f);
    // Flips the target between 0 and 1, so the damped value always has a way to go.
    v = 1.f - v;
  }
}
BENCHMARK(BM_SetFloatDamped);

void BM_LegacyClipPlayers(benchmark::State& state) {
  test::TestWorld w(1.f / 60.f);
  AnimationSystem system;
  w.world.AddSystem(&system);
  auto clips = AnimContent::Clips("enemy_robot");
  for (int i = 0; i < state.range(0); ++i) {
    auto* a = GameObject::Create("enemy")->AddComponent<Animation>();
    a->AddClips(*clips);
    // Even numbers run and odd ones walk: 32 of each for 64 enemies.
    a->Play(i % 2 ? "walk" : "run");
  }
  for (auto _ : state) w.Frame();
  w.world.RemoveSystem(&system);
}
BENCHMARK(BM_LegacyClipPlayers)->Arg(64)->Unit(benchmark::kMicrosecond);

// Each round loads the controller from its JSON file. DoNotOptimize keeps the compiler from
// dropping the unused result.
void BM_LoadHeroGraph(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(
        AnimatorController::Load(AnimContent::root() / "hero_base_carry.json"));
}
BENCHMARK(BM_LoadHeroGraph)->Unit(benchmark::kMillisecond);

}  // namespace
