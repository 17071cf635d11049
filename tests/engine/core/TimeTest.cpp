/*
 * Steps a test world by known frame lengths and checks how the static Time values turn real time
 * into game time and fixed steps, then checks that seeded Random draws repeat and keep to their
 * range. Both tests work on global state, so the order of steps matters.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {
struct FixedCounter : Behaviour {
  int fixed = 0;
  float seenDelta = 0.f;
  void FixedUpdate() override {
    ++fixed;
    seenDelta = Time::deltaTime;
  }
};
}  // namespace

TEST(Time, ScaleClampAndFixedSteps) {
  test::TestWorld w(0.1f);
  auto* c = GameObject::Create("c")->AddComponent<FixedCounter>();
  w.Frame();
  EXPECT_FLOAT_EQ(Time::deltaTime, 0.1f);
  EXPECT_EQ(c->fixed, 5);  // 0.1 s of 0.02 s steps
  EXPECT_FLOAT_EQ(c->seenDelta, 0.02f);

  Time::timeScale = 0.3f;
  w.Frame();
  EXPECT_NEAR(Time::deltaTime, 0.03f, 1e-6f);
  EXPECT_NEAR(Time::unscaledDeltaTime, 0.1f, 1e-6f);

  // Ten frames of 0.1 s add only 0.00001 s of game time, far short of the 0.02 s a fixed step
  // needs.
  Time::timeScale = 0.00001f;  // the pause value: game time all but stops
  double before = Time::time;
  int fixedBefore = c->fixed;
  w.Frames(10);
  EXPECT_LT(Time::time - before, 1e-4);
  EXPECT_EQ(c->fixed, fixedBefore);

  Time::timeScale = 1.f;
  w.world.Step(5.f);  // a hitch counts as at most maximumDeltaTime
  EXPECT_NEAR(Time::deltaTime, Time::maximumDeltaTime, 1e-6f);
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
  Random::InitState(42);
  int first[8];
  for (int& v : first) v = Random::Range(3, 8);
  Random::InitState(42);
  for (int v : first) EXPECT_EQ(Random::Range(3, 8), v);

  int seen[4] = {};
  for (int i = 0; i < 4000; ++i) {
    int v = Random::Range(0, 4);
    // ASSERT rather than EXPECT, because v indexes seen below.
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4);
    ++seen[v];
  }
  // 4000 draws over 4 values average 1000 each.
  for (int n : seen) EXPECT_GT(n, 850);  // roughly uniform
  // An empty range gives its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  for (int i = 0; i < 100; ++i) {
    float f = Random::Range(-2.f, 2.f);
    EXPECT_GE(f, -2.f);
    EXPECT_LE(f, 2.f);
    EXPECT_LE(glm::length(Random::insideUnitSphere()), 1.f);
  }
}
