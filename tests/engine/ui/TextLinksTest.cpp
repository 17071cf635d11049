// Links in a label are pressable where their words are drawn, and only there; minimap names go
// beside their markers on the side with room.
#include "engine/ui/Font.h"
#include "engine/ui/Minimap.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLinks.h"
#include "tests/engine/ui/UiFixture.h"

namespace mc::test {
namespace {

class TextLinksTest : public UiFixture {
 protected:
  void Tap(Vector2 p) {
    Down(p);
    Up(p);
  }
};

TEST_F(TextLinksTest, APressOnTheWordsOpensTheirAddressAndNowhereElse) {
  // Over a button, as in a dialog: a press beside the link goes to what lies under it.
  Button* under = MakeButton("Under", {100, 100}, {600, 80});
  int pressedUnder = 0;
  under->onClick.Add("under", [&] { ++pressedUnder; });
  auto* label = Element("Label", {100, 100}, {600, 80});
  auto* text = label->AddComponent<Text>();
  text->text = "Read our <link=\"https://talvex.games/privacy\">privacy policy</link>, or not.";
  text->fontSize = 28.f;
  auto* links = label->AddComponent<TextLinks>();
  std::vector<std::string> opened;
  links->onLinkClicked = [&](const std::string& url) { opened.push_back(url); };
  tw.Frame();

  ASSERT_EQ(links->buttons().size(), 1u);
  Button* link = links->buttons()[0].get();
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->Binds("OpenLink", "https://talvex.games/privacy"));
  Rect area = link->gameObject()->GetComponent<RectTransform>()->screenRect();
  // Where the layout drew the linked words.
  TextMesh mesh;
  ASSERT_TRUE(Fonts::Layout(*text, label->GetComponent<RectTransform>()->screenRect(), 1.f, mesh));
  ASSERT_EQ(mesh.links.size(), 1u);
  EXPECT_NEAR(area.x, mesh.links[0].rects[0].x, 0.5f);
  EXPECT_NEAR(area.width, mesh.links[0].rects[0].width, 0.5f);

  Tap(area.center());
  EXPECT_EQ(opened, std::vector<std::string>{"https://talvex.games/privacy"});
  EXPECT_EQ(pressedUnder, 0);
  // "Read", left of the link, and the words after it are not the link.
  Tap({area.x - 60.f, area.center().y});
  Tap({area.x + area.width + 40.f, area.center().y});
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(pressedUnder, 2);

  // New text, new links; text without links has no buttons.
  text->text = "No links here.";
  tw.Frame();
  EXPECT_TRUE(links->buttons().empty());
  Tap(area.center());
  EXPECT_EQ(opened.size(), 1u);
}

// A round map of 200 pixels: a name goes right of its dot, else left, above or below, on the
// first side that stays inside the circle and clear of the names placed before it.
TEST(MinimapLabelTest, GoesOnTheFirstFreeSideInsideTheRoundMap) {
  const Rect map{0, 0, 200, 200};
  const Vector2 size{60, 16};
  const std::vector<Rect> none;
  const std::vector<Rect> rightOf50{{58, 92, 60, 16}};
  struct Case {
    const char* where;
    Vector2 at;
    const std::vector<Rect>& taken;
    bool placed;
    Vector2 corner;
  } cases[] = {
      {"room on the right", {50, 100}, none, true, {58, 92}},
      {"the right passes the rim: left", {150, 100}, none, true, {82, 92}},
      {"both sides cut by the rim low down: above", {100, 170}, none, true, {70, 146}},
      {"near the top: below", {100, 20}, none, true, {70, 28}},
      {"the right taken, the left off the map: above", {50, 100}, rightOf50, true, {20, 76}},
      {"the right just free (touching the name there)", {50, 116}, rightOf50, true, {58, 108}},
      {"a pixel closer: the left is off, above crosses too, so below",
       {50, 115},
       rightOf50,
       true,
       {20, 123}},
      {"every side taken", {100, 100}, std::vector<Rect>{{0, 0, 200, 200}}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Rect out;
    ASSERT_EQ(Minimap::LabelRect(c.at, 10.f, size, map, c.taken, out), c.placed);
    if (!c.placed) continue;
    EXPECT_FLOAT_EQ(out.x, c.corner.x);
    EXPECT_FLOAT_EQ(out.y, c.corner.y);
  }
  // A map too small for the name on any side.
  Rect out;
  EXPECT_FALSE(Minimap::LabelRect({25, 25}, 10.f, size, Rect{0, 0, 50, 50}, none, out));
}

}  // namespace
}  // namespace mc::test
