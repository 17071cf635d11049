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

TEST(MinimapLabelTest, GoesRightOfTheMarkerOrLeftWhenTheRightHasNoRoom) {
  Rect map{0, 0, 200, 200};
  Vector2 size{60, 16};
  struct Case {
    Vector2 at;
    bool placed;
    float x;
  } cases[] = {
      {{50, 100}, true, 50 + 5 + 3},     // room on the right
      {{150, 100}, true, 150 - 8 - 60},  // 150 + 8 + 60 passes the edge: on the left
      {{130, 100}, true, 138},           // just fits on the right (138 + 60 = 198)
      {{100, 195}, false, 0},            // cut by the top
      {{100, 4}, false, 0},              // cut by the bottom
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.x);
    Rect out;
    EXPECT_EQ(Minimap::LabelRect(c.at, 10.f, size, map, out), c.placed);
    if (!c.placed) continue;
    EXPECT_FLOAT_EQ(out.x, c.x);
    EXPECT_FLOAT_EQ(out.y, c.at.y - 8.f);
  }
  // A map too narrow for the name on either side.
  Rect out;
  EXPECT_FALSE(Minimap::LabelRect({40, 50}, 10.f, {60, 16}, Rect{0, 0, 80, 100}, out));
}

}  // namespace
}  // namespace mc::test
