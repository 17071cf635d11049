// Pointers reach the topmost interactable element under them; panels on top block them.
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace mc::test {
namespace {

class HitTestTest : public UiFixture {};

TEST_F(HitTestTest, TopmostInDrawOrderWins) {
  Button* back = MakeButton("Back", {100, 100}, {200, 200});
  Button* front = MakeButton("Front", {150, 150}, {50, 50});
  EXPECT_EQ(EventSystem::HitTest({160, 160}), front);
  EXPECT_EQ(EventSystem::HitTest({120, 120}), back);
  EXPECT_EQ(EventSystem::HitTest({10, 10}), nullptr);

  // Sibling order is draw order: moving the back button last puts it on top.
  back->transform().SetSiblingIndex(1);
  EXPECT_EQ(EventSystem::HitTest({160, 160}), back);

  // A later canvas with a higher sorting order covers the first one.
  auto* dialogCanvas = GameObject::Create("Dialog");
  dialogCanvas->AddComponent<Canvas>()->sortingOrder = 5;
  Button* ok = MakeButton("Ok", {100, 100}, {300, 300}, &dialogCanvas->transform());
  EXPECT_EQ(EventSystem::HitTest({160, 160}), ok);
  dialogCanvas->SetActive(false);
  EXPECT_EQ(EventSystem::HitTest({160, 160}), back);
}

TEST_F(HitTestTest, LabelsPassThroughPanelsBlockAndChildrenBubbleToTheirButton) {
  Button* b = MakeButton("Play", {100, 100}, {200, 80});
  auto* label = Element("Label", {0, 0}, {200, 80}, &b->transform());
  label->AddComponent<Text>()->text = "PLAY";
  auto* icon = Element("Icon", {10, 10}, {30, 30}, &b->transform());
  icon->AddComponent<Image>();
  EXPECT_EQ(EventSystem::HitTest({120, 120}), b) << "the icon image bubbles up to its button";
  EXPECT_EQ(EventSystem::HitTest({250, 150}), b) << "the label lets the pointer through";

  // A full-screen panel drawn above blocks the button; one that is not a raycast target does not.
  auto* panel = Element("Panel", {0, 0}, {1280, 720});
  auto* img = panel->AddComponent<Image>();
  EXPECT_EQ(EventSystem::HitTest({120, 120}), nullptr);
  Down({120, 120});
  Up({120, 120});
  img->raycastTarget = false;
  EXPECT_EQ(EventSystem::HitTest({120, 120}), b);
}

TEST_F(HitTestTest, InactiveOrDisabledElementsAreNotHit) {
  Button* b = MakeButton("B", {0, 0}, {100, 100});
  b->gameObject()->SetActive(false);
  EXPECT_EQ(EventSystem::HitTest({50, 50}), nullptr);
  b->gameObject()->SetActive(true);
  b->SetEnabled(false);
  EXPECT_EQ(EventSystem::HitTest({50, 50}), nullptr) << "only the image is left, which blocks";
  EXPECT_EQ(EventSystem::Pick({50, 50}), b->gameObject());
  canvas->SetEnabled(false);
  EXPECT_EQ(EventSystem::Pick({50, 50}), nullptr);
}

TEST_F(HitTestTest, HitsFollowTheLayoutAtAnotherWindowSize) {
  auto* o = GameObject::Create("Fire", &canvasObject->transform());
  auto* rt = o->AddComponent<RectTransform>();
  rt->Place({1, 0}, {-100, 100}, {120, 120});  // bottom-right HUD button
  o->AddComponent<Image>();
  auto* b = o->AddComponent<Button>();
  EXPECT_EQ(EventSystem::HitTest({1180, 100}), b);
  Screen::SetSize(2560, 1440);
  EXPECT_EQ(EventSystem::HitTest({1180, 100}), nullptr);
  EXPECT_EQ(EventSystem::HitTest({2360, 200}), b);
}

}  // namespace
}  // namespace mc::test
