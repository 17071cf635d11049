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

namespace mc::test {
namespace {

// How a label fits its rect: the size it is drawn at, whether it was cut, and where its ink is.
struct Fitted {
  float pixelSize;
  bool truncated;
  bool inside;
  TextMesh mesh;
};

Fitted Fit(const std::string& text, Rect r, float size, bool shrink, bool wrap = true) {
  TextStyle s;
  s.pixelSize = size;
  s.wrap = wrap;
  s.shrink = shrink;
  s.minPixelSize = 12.f;
  s.links = true;
  Fitted f{};
  EXPECT_TRUE(Fonts::Layout(text, s, r, f.mesh));
  Rect ink = f.mesh.InkBounds();
  f.pixelSize = f.mesh.pixelSize;
  f.truncated = f.mesh.truncated;
  f.inside = ink.x >= r.x - 1 && ink.y >= r.y - 1 && ink.x + ink.width <= r.x + r.width + 1 &&
             ink.y + ink.height <= r.y + r.height + 1;
  return f;
}

TEST(TextFitTest, ShrinksOnlyWhatDoesNotFitThenCutsWithAnEllipsis) {
  const std::string caption = "Watch video to play";
  struct Case {
    const char* what;
    std::string text;
    Rect rect;
    bool shrink, wrap;
    bool smaller, truncated, inside;
  } cases[] = {
      // Fits as asked: drawn at its own size, shrink or not.
      {"fits", caption, {0, 0, 400, 60}, true, true, false, false, true},
      {"fits, no fit mode", caption, {0, 0, 400, 60}, false, true, false, false, true},
      // A button too small for it at 18 px: smaller, whole, inside.
      {"shrinks", caption, {0, 0, 150, 26}, true, true, true, false, true},
      {"shrinks one line", caption, {0, 0, 150, 40}, true, false, true, false, true},
      // Overflow mode leaves it running out of the button.
      {"overflows", caption, {0, 0, 150, 26}, false, true, false, false, false},
      // Not even 12 px fits: cut, with the ellipsis inside the rect.
      {"cut", "Criminals shot a civilian and fled. Hunt them down before they reach the river.",
       Rect{0, 0, 160, 20}, true, true, true, true, true},
      {"cut one line", "Supercalifragilisticexpialidocious", Rect{0, 0, 90, 40}, true, false, true,
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fitted f = Fit(c.text, c.rect, 18.f, c.shrink, c.wrap);
    EXPECT_EQ(f.pixelSize < 18.f, c.smaller) << f.pixelSize;
    EXPECT_EQ(f.truncated, c.truncated);
    EXPECT_EQ(f.inside, c.inside);
    if (c.smaller) {
      EXPECT_GE(f.pixelSize, 12.f);
    }
    if (c.smaller && !c.truncated) {
      // The largest size that fits: one pixel more does not.
      TextStyle s;
      s.pixelSize = f.pixelSize + 1.f;
      s.wrap = c.wrap;
      TextMesh bigger;
      ASSERT_TRUE(Fonts::Layout(c.text, s, c.rect, bigger));
      EXPECT_FALSE(bigger.fits);
    }
  }
  // The ellipsis ends the cut text.
  Fitted cut = Fit("Supercalifragilisticexpialidocious", {0, 0, 90, 40}, 18.f, true, false);
  TextMesh whole;
  TextStyle s;
  s.pixelSize = cut.pixelSize;
  ASSERT_TRUE(Fonts::Layout("Supercalifragilisticexpialidocious", s, {0, 0, 900, 40}, whole));
  EXPECT_LT(cut.mesh.quads.size(), whole.quads.size());
}

TEST(TextFitTest, LinksAreColouredAreasOverTheirWords) {
  const std::string text =
      "Read our <link=\"https://talvex.games/privacy\">privacy policy</link> now.";
  EXPECT_EQ(Fonts::PlainText(text), "Read our privacy policy now.");
  Fitted f = Fit(text, {0, 0, 600, 40}, 20.f, false, false);
  ASSERT_EQ(f.mesh.links.size(), 1u);
  const TextLinkArea& link = f.mesh.links[0];
  EXPECT_EQ(link.url, "https://talvex.games/privacy");
  ASSERT_EQ(link.rects.size(), 1u);
  ASSERT_EQ(link.underlines.size(), 1u);
  // Exactly the glyphs of "privacypolicy" are the link's, and they lie in its area.
  int linked = 0;
  for (const GlyphQuad& q : f.mesh.quads) {
    if (q.link != 0) continue;
    ++linked;
    EXPECT_GE(q.screen.x, link.rects[0].x - 1);
    EXPECT_LE(q.screen.x + q.screen.width, link.rects[0].x + link.rects[0].width + 1);
  }
  EXPECT_EQ(linked, 13);
  EXPECT_LE(link.underlines[0].y + link.underlines[0].height,
            link.rects[0].y + link.rects[0].height);

  // Wrapped over two lines, one area a line.
  Fitted wrapped = Fit(text, {0, 0, 100, 200}, 20.f, false, true);
  ASSERT_EQ(wrapped.mesh.links.size(), 1u);
  ASSERT_EQ(wrapped.mesh.links[0].rects.size(), 2u);
  EXPECT_GT(wrapped.mesh.links[0].rects[0].y, wrapped.mesh.links[0].rects[1].y);

  // Half a tag is not a link: it stays as written.
  for (std::string broken :
       {std::string("a <link=\"https://x.org\">b"), std::string("a <link=b</link>")}) {
    SCOPED_TRACE(broken);
    EXPECT_EQ(Fonts::PlainText(broken), broken);
    EXPECT_TRUE(Fit(broken, {0, 0, 600, 40}, 20.f, false, false).mesh.links.empty());
  }
}

}  // namespace
}  // namespace mc::test
