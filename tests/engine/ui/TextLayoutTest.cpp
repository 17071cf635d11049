// Text wraps at its rect's width, honours hard breaks and aligns inside the rect.
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace mc::test {
namespace {

TEST(TextLayoutTest, WrapsBreaksAndAligns) {
  TextMesh tm;
  Rect r{100, 100, 200, 300};
  ASSERT_TRUE(Fonts::Layout("one two three four five six seven", 24, false, true, 1.f,
                            static_cast<int>(TextAnchor::UpperLeft), r, tm));
  EXPECT_GT(tm.lineCount, 1);
  EXPECT_LE(tm.size.x, r.width + 0.5f);
  for (auto& q : tm.quads) {
    EXPECT_GE(q.screen.x, r.x - 2);
    EXPECT_LE(q.screen.x + q.screen.width, r.x + r.width + 2);
    EXPECT_LE(q.screen.y + q.screen.height, r.y + r.height + 1);
  }

  ASSERT_TRUE(Fonts::Layout("a\nb\nc", 24, false, false, 1.f, 4, r, tm));
  EXPECT_EQ(tm.lineCount, 3);

  // Centred text sits around the rect's centre; right-aligned text ends at its right edge.
  ASSERT_TRUE(Fonts::Layout("MECH", 30, true, false, 1.f,
                            static_cast<int>(TextAnchor::MiddleCenter), r, tm));
  float lo = 1e9f, hi = -1e9f;
  for (auto& q : tm.quads) {
    lo = std::min(lo, q.screen.x);
    hi = std::max(hi, q.screen.x + q.screen.width);
  }
  EXPECT_NEAR((lo + hi) / 2, r.center().x, 3.f);
  ASSERT_TRUE(Fonts::Layout("MECH", 30, false, false, 1.f, static_cast<int>(TextAnchor::LowerRight),
                            r, tm));
  hi = -1e9f;
  for (auto& q : tm.quads) hi = std::max(hi, q.screen.x + q.screen.width);
  EXPECT_NEAR(hi, r.x + r.width, 4.f);
}

TEST(TextLayoutTest, DecodesUtf8AndReplacesBrokenBytes) {
  auto cps = DecodeUtf8("A\xC3\xA9\xE2\x80\x94\xF0\x9F\x98\x80\xC3");
  ASSERT_EQ(cps.size(), 5u);
  EXPECT_EQ(cps[0], U'A');
  EXPECT_EQ(cps[1], U'\u00e9');
  EXPECT_EQ(cps[2], U'\u2014');
  EXPECT_EQ(cps[3], U'\U0001F600');
  EXPECT_EQ(cps[4], U'\uFFFD');
}

}  // namespace
}  // namespace mc::test
