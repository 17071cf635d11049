// Emission, bursts, stop and lifetimes of particle systems, in game time.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/TestWorld.h"

namespace mc {
namespace {

// Runs particle systems in a small test world and checks how many particles are alive, where they
// are and what colour they have. Make() builds an emitter with a fixed one-second lifetime and 50
// particles a second, and each test overrides what it needs before stepping time through tw.
// Counts follow from rate, lifetime and the 0.02 s step, so changing any of these shifts the
// expected numbers.
class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystem* Make() {
    auto* o = GameObject::Create("Sparks");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->startLifetime = {1.f, 1.f};
    ps->emission.rateOverTime = 50.f;
    return ps;
  }
  test::TestWorld tw{0.02f};
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAfterTheirLifetime) {
  ParticleSystem* ps = Make();
  tw.Seconds(0.5);
  EXPECT_NEAR(ps->particleCount(), 25, 1);
  tw.Seconds(1.0);
  EXPECT_NEAR(ps->particleCount(), 50, 2) << "steady state: rate x lifetime";
  ps->emission.enabled = false;
  EXPECT_FALSE(ps->isEmitting());
  // Slightly longer than the 1 s lifetime, so even the last particle emitted has died. Switching
  // emission off is not a stop: the system still counts as playing.
  tw.Seconds(1.05);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, BurstsStopAndEmit) {
  ParticleSystem* ps = Make();
  ps->emission.rateOverTime = 0.f;
  ps->emission.bursts = {{0.f, 30}};
  ps->duration = 1.f;
  ps->startLifetime = {0.5f, 0.5f};
  tw.Frame();
  EXPECT_EQ(ps->particleCount(), 30);
  // The first 30 die at 0.5 s, well before the 1 s loop restarts, so the count is 30 again and not
  // 60.
  tw.Seconds(1.0);  // the loop comes round: a fresh burst
  EXPECT_EQ(ps->particleCount(), 30);
  // Stop() without an argument leaves living particles alone, hence 30 + 5 = 35 below; Stop(true)
  // at the end clears them at once.
  ps->Stop();
  ps->Emit(5);  // an explicit burst works while stopped
  EXPECT_EQ(ps->particleCount(), 35);
  tw.Seconds(1.1);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
  ps->maxParticles = 10;
  ps->Emit(100);
  EXPECT_EQ(ps->particleCount(), 10);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PausedGameFreezesParticlesAndColourFadesOverLife) {
  ParticleSystem* ps = Make();
  ps->startColor = {1, 0, 0, 1};
  ps->endColor = {0, 0, 1, 0};
  tw.Seconds(0.2);
  int n = ps->particleCount();
  Time::timeScale = 0.00001f;
  tw.Seconds(1.0);
  EXPECT_EQ(ps->particleCount(), n);
  Time::timeScale = 1.f;
  // Built by hand at age 1 of 2, halfway through life, so each changing channel sits midway
  // between start and end colour.
  Particle p;
  p.lifetime = 2.f;
  p.age = 1.f;
  Color c = ps->ColorOf(p);
  EXPECT_NEAR(c.r, 0.5f, 1e-5f);
  EXPECT_NEAR(c.b, 0.5f, 1e-5f);
  EXPECT_NEAR(c.a, 0.5f, 1e-5f);
}

TEST_F(ParticleSystemTest, AReachStopsParticlesThereForAFrameAndNoReachLetsThemFlyOn) {
  // Fast and straight, like tracers: 100 m/s along the emitter's forward, at 50 steps a second
  // each moves 2 m a step.
  struct Case {
    float reach;
    float farthest;  // what no particle may pass
  } cases[] = {{5.f, 5.f}, {0.f, 1000.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reach);
    ParticleSystem* ps = Make();
    ps->shapeAngle = 0.f;
    ps->startSpeed = {100.f, 100.f};
    ps->maxDistance = c.reach;
    ps->gameObject()->transform().SetPosition({3.f, 0.f, 0.f});
    float farthest = 0.f;
    int stopped = 0;
    // 40 steps of 0.02 s make 0.8 s, less than the lifetime, so without a reach particles vanish
    // neither by age nor by distance. With a reach of 5, steps of 2 m go 2, 4, then would
    // overshoot to 6 unless held at 5.
    for (int i = 0; i < 40; ++i) {
      tw.Frame();
      for (const Particle& p : ps->particles()) {
        farthest = std::max(farthest, glm::length(p.position - Vector3{3.f, 0.f, 0.f}));
        stopped += p.stopped ? 1 : 0;
      }
    }
    EXPECT_LE(farthest, c.farthest + 1e-3f);
    if (c.reach > 0.f) {
      // Every one that got there was shown right at the reach, and none lingers on it.
      EXPECT_NEAR(farthest, c.reach, 1e-3f);
      EXPECT_GT(stopped, 0);
      for (const Particle& p : ps->particles())
        EXPECT_LT(glm::length(p.position - Vector3{3.f, 0.f, 0.f}), c.reach + 1e-3f);
      // At 50 a second one particle leaves per step, so at most one can arrive in the same step.
      int held = 0;
      for (const Particle& p : ps->particles()) held += p.stopped ? 1 : 0;
      EXPECT_LE(held, 1) << "a stopped particle is gone the step after";
    } else {
      EXPECT_GT(farthest, 20.f);
      EXPECT_EQ(stopped, 0);
    }
    tw.world.DestroyNow(ps->gameObject());
  }
}

}  // namespace
}  // namespace mc
