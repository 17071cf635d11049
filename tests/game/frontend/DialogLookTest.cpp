// Every dialog of "GamePlay" (the level's objective, pause and end dialogs, the menu's settings,
// about, rate-us, controls and exit dialogs, the robot dialogs, the daily reward) shows an opaque
// box over a dimmed backdrop that covers the screen: a tap anywhere off the box reaches nothing
// behind it (the HUD's controls, the menus), and a tap on the box's own buttons still reaches
// them. The level's dialogs open over a level in play, its controls live underneath; the menus'
// over the live main menu.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameConstants.h"
#include "tests/support/GameLevelTest.h"

namespace mc::test {
namespace {

bool Under(const GameObject* o, const GameObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// A dialog: a backdrop image with a box named "Box" in it.
void FindDialogs(GameObject* o, std::vector<GameObject*>& out) {
  for (const auto& child : o->children()) {
    if (child->name == "Box" && o->GetComponent<Image>()) out.push_back(o);
    FindDialogs(child.get(), out);
  }
}

std::vector<GameObject*> Dialogs() {
  std::vector<GameObject*> out;
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
    FindDialogs(root, out);
  return out;
}

// Opens a dialog where it stands (its screen too, when that is hidden) and closes it again.
class Opened {
 public:
  explicit Opened(GameObject* dialog) {
    for (GameObject* o = dialog; o; o = o->parent())
      if (!o->activeSelf()) opened_.push_back(o);
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) (*it)->SetActive(true);
  }
  ~Opened() {
    for (GameObject* o : opened_) o->SetActive(false);
  }

 private:
  std::vector<GameObject*> opened_;
};

// A dialog's look and what a tap on and off its box reaches, with the `behind` buttons live.
void CheckDialog(GameObject* dialog, const std::vector<Button*>& behind) {
  SCOPED_TRACE(dialog->path());
  Opened open(dialog);
  ASSERT_TRUE(dialog->activeInHierarchy());
  auto* backdrop = dialog->GetComponent<Image>();
  auto* box = dialog->transform().Find("Box")->gameObject();
  EXPECT_FLOAT_EQ(box->GetComponent<Image>()->color.a, 1.f) << "the box is see-through";
  EXPECT_GE(backdrop->color.a, 0.7f) << "the backdrop hardly dims";
  EXPECT_LT(backdrop->color.a, 1.f) << "the backdrop hides the screen it belongs to";
  EXPECT_TRUE(backdrop->raycastTarget);
  const Rect screen = dialog->GetComponent<RectTransform>()->screenRect();
  EXPECT_LE(screen.x, 0.5f);
  EXPECT_LE(screen.y, 0.5f);
  EXPECT_GE(screen.x + screen.width, Screen::width - 0.5f);
  EXPECT_GE(screen.y + screen.height, Screen::height - 0.5f);

  const Rect boxRect = box->GetComponent<RectTransform>()->screenRect();
  std::vector<Vector2> taps;
  for (int i = 0; i <= 8; ++i)
    for (int j = 0; j <= 4; ++j)
      taps.push_back({Screen::width * (0.01f + 0.98f * static_cast<float>(i) / 8.f),
                      Screen::height * (0.01f + 0.98f * static_cast<float>(j) / 4.f)});
  for (Button* b : behind)
    if (b && !Under(b->gameObject(), dialog))
      taps.push_back(b->GetComponent<RectTransform>()->screenRect().center());
  for (Vector2 p : taps) {
    if (boxRect.Contains(p)) continue;
    Component* reached = EventSystem::HitTest(p);
    EXPECT_TRUE(!reached || Under(reached->gameObject(), dialog))
        << "a tap at (" << p.x << ", " << p.y << ") reaches " << reached->gameObject()->path();
  }
  // The other side: the dialog's own buttons take their taps.
  for (Button* b : box->GetComponentsInChildren<Button>()) {
    if (!b->gameObject()->activeInHierarchy()) continue;
    const Vector2 middle = b->GetComponent<RectTransform>()->screenRect().center();
    Component* reached = EventSystem::HitTest(middle);
    EXPECT_TRUE(reached && Under(reached->gameObject(), b->gameObject()))
        << b->gameObject()->path() << " does not take a tap on its middle: "
        << (reached                     ? reached->gameObject()->path()
            : EventSystem::Pick(middle) ? EventSystem::Pick(middle)->path()
                                        : "nothing");
  }
}

bool InTheHud(const GameObject* o) {
  for (; o; o = o->parent())
    if (o->name == "GpUiManager") return true;
  return false;
}
// Opened over every screen, the level's and the menus'.
bool OverEveryScreen(const GameObject* o) {
  return o->name == "Exit" || o->name == "DailyAward";
}

void ExpectFound(const std::vector<GameObject*>& dialogs, std::vector<const char*> expected) {
  std::set<std::string> names;
  for (GameObject* d : dialogs) names.insert(d->name);
  for (const char* name : expected)
    EXPECT_EQ(names.count(name), 1u) << name << " is not among the dialogs found";
}

class DialogLook : public GameLevelTest {
 protected:
  // "GamePlay" on its main menu, the daily reward (due on a first run) put away.
  void OpenMainMenu() {
    RegisterGameScenes();
    w.world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
    w.Frames(2);
    if (auto* award = GameObject::Find("DailyAward")) award->SetActive(false);
  }
};

TEST_F(DialogLook, TheLevelsDialogsOverItsLiveControls) {
  Play(3);
  TakeControl();
  ASSERT_FALSE(Active("Canvas/GpUiManager/RealLoading")) << "still loading";
  // The level's own controls are live under its dialogs: what a tap must not reach.
  const std::vector<Button*> behind = Button::live();
  ASSERT_GT(behind.size(), 3u);
  std::vector<GameObject*> dialogs;
  for (GameObject* d : Dialogs())
    if (InTheHud(d) || OverEveryScreen(d)) dialogs.push_back(d);
  ExpectFound(dialogs, {"ObjectiveDialogue", "PauseDialogue", "LevelCompleteDialogue",
                        "TutorialEndDialogue", "LevelFailDialogue", "Exit", "DailyAward"});
  for (GameObject* d : dialogs) CheckDialog(d, behind);
}

TEST_F(DialogLook, TheMenusDialogsOverTheLiveMainMenu) {
  OpenMainMenu();
  ASSERT_TRUE(GameObject::Find("Canvas/MainMenu")->activeInHierarchy());
  const std::vector<Button*> behind = Button::live();
  ASSERT_GT(behind.size(), 3u);
  std::vector<GameObject*> dialogs;
  for (GameObject* d : Dialogs())
    if (!InTheHud(d)) dialogs.push_back(d);
  ExpectFound(dialogs, {"SettingsDialogue", "KeyBindingsDialogue", "AboutUsDialogue",
                        "RateUsDialogue", "Exit", "DailyAward", "ConfirmationDialogue",
                        "PurchaseSuccessfulDialogue", "NotEnoughCoinsDialogue"});
  for (GameObject* d : dialogs) CheckDialog(d, behind);
}

// The menu's buttons wear their icon beside the caption (which stays what a script or a screen
// reader reads), and held, look pushed in: darker, the caption and icon lower; let go, as before.
TEST_F(DialogLook, AMenuButtonHeldLooksPushedInAndLetGoComesBack) {
  OpenMainMenu();
  auto* play = GameObject::Find("Canvas/MainMenu/Buttons/Play")->GetComponent<Button>();
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->label(), "Play");
  auto* icon = GameObject::Find("Canvas/MainMenu/Buttons/Play/Icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetComponent<Text>()->text, "▶");
  auto* caption =
      GameObject::Find("Canvas/MainMenu/Buttons/Play/Label")->GetComponent<RectTransform>();
  const Rect atRest = caption->screenRect();
  const Rect iconAtRest = icon->GetComponent<RectTransform>()->screenRect();
  const Color normal = play->tint();

  play->PointerDown();
  w.Frame();
  EXPECT_LT(caption->screenRect().y, atRest.y - 1.f) << "held, the caption stays up";
  EXPECT_LT(icon->GetComponent<RectTransform>()->screenRect().y, iconAtRest.y - 1.f);
  EXPECT_LT(play->tint().r, normal.r) << "held, the button is no darker";
  EXPECT_TRUE(GameObject::Find("Canvas/MainMenu")->activeInHierarchy()) << "a hold is no click";

  play->PointerUp(false);  // slid off before letting go: no click
  w.Frame();
  EXPECT_FLOAT_EQ(caption->screenRect().y, atRest.y);
  EXPECT_FLOAT_EQ(icon->GetComponent<RectTransform>()->screenRect().y, iconAtRest.y);
  EXPECT_EQ(play->tint(), normal);
}

}  // namespace
}  // namespace mc::test
