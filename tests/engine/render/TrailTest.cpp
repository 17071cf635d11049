// Trails in game time: where points are dropped, how they fade, pulse and go, and that a
// ribbon never stretches from where its object was switched off.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Trail.h"
#include "tests/support/TestWorld.h"

namespace mc {
namespace {

class TrailTest : public ::testing::Test {
 protected:
  Trail* Make() {
    auto* o = GameObject::Create("Jet");
    trail = o->AddComponent<Trail>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    trail->pulseDepth = 0.f;
    return trail;
  }
  // Moves the object `step` metres along X every frame for `frames` frames.
  void Fly(int frames, float step) {
    for (int i = 0; i < frames; ++i) {
      Vector3 p = trail->transform().position();
      trail->transform().SetPosition(p + Vector3{step, 0.f, 0.f});
      tw.Frame();
    }
  }
  test::TestWorld tw{0.02f};
  Trail* trail = nullptr;
};

TEST_F(TrailTest, DropsAPointEachTimeTheObjectHasMovedFarEnough) {
  struct Case {
    float step;
    std::size_t points;  // after 10 frames: the anchor, the dropped points, the head
  } cases[] = {{0.f, 2}, {0.05f, 7}, {0.09f, 7}, {0.11f, 12}, {0.3f, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.step << " m a frame");
    Make();
    tw.Frame();
    Fly(10, c.step);
    EXPECT_EQ(trail->points().size(), c.points);
    // The newest point is where the object is now; the ribbon runs back along its path.
    EXPECT_FLOAT_EQ(trail->points().back().position.x, trail->transform().position().x);
    EXPECT_FLOAT_EQ(trail->points().front().position.x, 0.f);
    trail->gameObject()->SetActive(false);
  }
}

TEST_F(TrailTest, PointsFadeAndNarrowWithAgeAndGoAfterTheirTime) {
  Make();
  trail->startWidth = 0.4f;
  trail->endWidth = 0.f;
  trail->startColor = {1.f, 0.5f, 0.f, 1.f};
  trail->endColor = {0.f, 0.5f, 1.f, 0.f};
  tw.Frame();
  Fly(10, 0.2f);  // 0.2 s of flight
  const auto& pts = trail->points();
  ASSERT_GE(pts.size(), 3u);
  // Oldest first: older points are fainter, bluer and narrower.
  for (std::size_t i = 1; i < pts.size(); ++i) {
    EXPECT_GE(pts[i - 1].age, pts[i].age);
    EXPECT_LE(trail->ColorAt(pts[i - 1]).a, trail->ColorAt(pts[i]).a);
    EXPECT_LE(trail->WidthAt(pts[i - 1]), trail->WidthAt(pts[i]));
  }
  EXPECT_FLOAT_EQ(trail->ColorAt(pts.back()).a, 1.f);
  EXPECT_FLOAT_EQ(trail->WidthAt(pts.back()), 0.4f);
  EXPECT_GT(trail->ColorAt(pts.front()).b, trail->ColorAt(pts.back()).b);

  // Standing still, the ribbon shrinks to nothing within its time, and only then.
  tw.Seconds(0.45);
  EXPECT_GT(trail->points().size(), 2u);
  EXPECT_NE(trail->points().front().position.x, trail->points().back().position.x);
  tw.Seconds(0.1);
  for (const TrailPoint& p : trail->points())
    EXPECT_FLOAT_EQ(p.position.x, trail->transform().position().x);
}

TEST_F(TrailTest, StoppingTheEmitterLetsTheRibbonFadeAway) {
  Make();
  tw.Frame();
  Fly(10, 0.2f);
  trail->emitting = false;
  Fly(5, 0.2f);
  // No new points while it moves on...
  EXPECT_LT(trail->points().back().position.x, trail->transform().position().x - 0.5f);
  tw.Seconds(0.5);
  // ...and what was there is gone after its time.
  EXPECT_TRUE(trail->points().empty());
}

TEST_F(TrailTest, SwitchedOffAndOnElsewhereItStartsAfresh) {
  Make();
  tw.Frame();
  Fly(10, 0.2f);
  trail->gameObject()->SetActive(false);
  EXPECT_TRUE(trail->points().empty());
  trail->transform().SetPosition({50.f, 0.f, 0.f});
  trail->gameObject()->SetActive(true);
  tw.Frame();
  for (const TrailPoint& p : trail->points()) EXPECT_FLOAT_EQ(p.position.x, 50.f);
}

TEST_F(TrailTest, BandsPulseAlongTheRibbonAndASteadyTrailDoesNot) {
  Make();
  trail->time = 2.f;
  trail->pulseRate = 5.f;
  trail->pulseDepth = 0.6f;
  tw.Frame();
  Fly(40, 0.2f);  // points born over 0.8 s: four pulses
  float lo = 1.f, hi = 0.f;
  for (const TrailPoint& p : trail->points()) {
    // Fade taken out: what is left is the pulse.
    float fade = 1.f - p.age / trail->time;
    float k = trail->ColorAt(p).a / fade;
    lo = std::min(lo, k);
    hi = std::max(hi, k);
  }
  EXPECT_LT(lo, 0.5f);
  EXPECT_GT(hi, 0.95f);

  trail->pulseDepth = 0.f;
  for (const TrailPoint& p : trail->points())
    EXPECT_NEAR(trail->ColorAt(p).a, 1.f - p.age / trail->time, 1e-5f);
}

TEST_F(TrailTest, KeepsAtMostItsPointsAndFreezesWithTheGame) {
  Make();
  trail->time = 10.f;
  trail->maxPoints = 8;
  tw.Frame();
  Fly(30, 0.2f);
  EXPECT_EQ(trail->points().size(), 8u);
  // The newest are kept: the ribbon ends at the object.
  EXPECT_FLOAT_EQ(trail->points().back().position.x, trail->transform().position().x);

  Time::timeScale = 0.f;
  float age = trail->points().front().age;
  tw.Frames(20);
  EXPECT_FLOAT_EQ(trail->points().front().age, age);
  Time::timeScale = 1.f;
}

}  // namespace
}  // namespace mc
