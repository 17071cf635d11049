#include <gtest/gtest.h>

#include <string>

#include "engine/motion/Ease.h"

using namespace mc;

namespace {
constexpr Ease kLast = Ease::InOutBounce;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i <= static_cast<int>(kLast); ++i) {
    const Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(e)));
    EXPECT_EQ(Evaluate(e, 0.f), 0.f);
    EXPECT_EQ(Evaluate(e, 1.f), 1.f);
    // Outside 0..1 the curve holds its ends.
    EXPECT_EQ(Evaluate(e, -0.5f), 0.f);
    EXPECT_EQ(Evaluate(e, 2.f), 1.f);
    // No curve jumps at its ends (circular ones are steepest there).
    EXPECT_NEAR(Evaluate(e, 1e-4f), 0.f, 0.02f);
    EXPECT_NEAR(Evaluate(e, 1.f - 1e-4f), 1.f, 0.02f);
  }
}

TEST(Ease, CurvesHaveTheirShapes) {
  struct Case {
    Ease ease;
    float t, value;
  };
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::OutBounce, 0.5f, 0.765625f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 1e-5f) << EaseName(c.ease) << " at " << c.t;
  // Back curves pull back first or shoot past the end; elastic ones swing round it.
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f);
  EXPECT_GT(Evaluate(Ease::OutElastic, 0.15f), 1.f);
  // The other curves stay within 0..1.
  for (Ease e : {Ease::InOutCubic, Ease::OutExpo, Ease::InCirc, Ease::InBounce}) {
    for (float t = 0.f; t <= 1.f; t += 0.01f) {
      EXPECT_GE(Evaluate(e, t), -1e-5f) << EaseName(e);
      EXPECT_LE(Evaluate(e, t), 1.f + 1e-5f) << EaseName(e);
    }
  }
}

TEST(Ease, ContentNamesTheCurves) {
  for (int i = 0; i <= static_cast<int>(kLast); ++i) {
    const Ease e = static_cast<Ease>(i);
    EXPECT_EQ(EaseFromName(EaseName(e)), e) << EaseName(e);
  }
  EXPECT_EQ(EaseFromName("outQuad"), Ease::OutQuad);
  EXPECT_EQ(EaseFromName("inOutElastic"), Ease::InOutElastic);
  EXPECT_FALSE(EaseFromName("OutQuad").has_value());  // names are written as in content
  EXPECT_FALSE(EaseFromName("wobbly").has_value());
  EXPECT_FALSE(EaseFromName("").has_value());
}
