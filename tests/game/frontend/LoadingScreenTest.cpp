// The loading screens' bar moves forward with the time they cover the game and is full as they
// lift: the level's cover over its first seconds and the start-up loading scene before the
// next scene. Each showing gives a tip from the content's list, the next one each time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GpUiManager.h"
#include "game/flow/LoadingProgress.h"
#include "game/frontend/FrontEndContent.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/GameLevelTest.h"

namespace mc::test {
namespace {

bool IsTip(const std::string& text) {
  for (const auto& tip : FrontEndContent::Get().tips)
    if (tip == text) return true;
  return false;
}

class LoadingScreen : public GameLevelTest {};

TEST_F(LoadingScreen, TheLevelsCoverFillsItsBarOverItsTimeAndShowsATip) {
  Play(3);
  auto* cover = GameObject::Find("Canvas/GpUiManager/RealLoading");
  ASSERT_TRUE(cover && cover->activeInHierarchy());
  auto* loading = cover->GetComponent<LoadingProgress>();
  ASSERT_NE(loading, nullptr);
  EXPECT_FLOAT_EQ(loading->seconds, GpUiManager::kLevelStartCover);
  EXPECT_TRUE(IsTip(loading->tip->text)) << loading->tip->text;
  EXPECT_LT(loading->progress(), 0.05f);
  float last = loading->progress(), shown = last;
  int rises = 0;
  std::vector<float> perFrame;
  while (cover->activeInHierarchy()) {
    shown = loading->progress();
    perFrame.push_back(shown);
    EXPECT_GE(shown, last) << "the bar went back";
    rises += shown > last;
    last = shown;
    EXPECT_FLOAT_EQ(loading->bar->fillAmount, shown);
    w.Frame();
    ASSERT_LT(Time::time, 20.f) << "the cover never lifted";
  }
  EXPECT_GT(rises, 100) << "the bar jumped instead of moving with the time";
  ASSERT_FALSE(perFrame.empty());
  const float halfway = perFrame[perFrame.size() / 2];
  EXPECT_GT(halfway, 0.45f) << "the bar lags the time it covers";
  EXPECT_LT(halfway, 0.55f) << "the bar runs ahead of the time it covers";
  EXPECT_GE(shown, 0.99f) << "the cover lifted before its bar was full";
}

// Restart from the pause: the reload's cover looks like the level's, with its bar and a tip,
// and the reloaded level's cover runs on from it with the same tip while its bar fills. A cover
// shown long after the last one (the reload's, seconds into the level) takes the next tip.
TEST_F(LoadingScreen, TheReloadsCoverRunsOnIntoTheLevelsWithItsBarAndTip) {
  Play(3);
  const std::string levelTip = GameObject::Find("Canvas/GpUiManager/RealLoading")
                                   ->GetComponent<LoadingProgress>()
                                   ->tip->text;
  TakeControl();
  hud->ShowPauseDialogue();
  Click("Canvas/GpUiManager/PauseDialogue/Box/Restart");
  auto* reload = GameObject::Find("Canvas/GpUiManager/DummyLoading");
  ASSERT_TRUE(reload && reload->activeInHierarchy());
  auto* before = reload->GetComponent<LoadingProgress>();
  ASSERT_NE(before, nullptr) << "the reload's cover has no bar";
  ASSERT_TRUE(before->bar && before->bar->gameObject()->activeInHierarchy());
  EXPECT_LT(before->progress(), 0.05f);
  const std::string tip = before->tip->text;
  EXPECT_TRUE(IsTip(tip)) << tip;
  EXPECT_NE(tip, levelTip) << "a cover long after the last one repeats its tip";
  // Both covers the same: the title, the line and the bar in the same places.
  for (const char* part : {"Title", "Loading", "ProgressBar", "Tip"})
    EXPECT_NE(reload->transform().Find(part), nullptr) << part;

  w.Frames(2);  // the reload, then the new scene's first frame
  auto* cover = GameObject::Find("Canvas/GpUiManager/RealLoading");
  ASSERT_TRUE(cover && cover->activeInHierarchy());
  auto* after = cover->GetComponent<LoadingProgress>();
  EXPECT_EQ(after->tip->text, tip) << "the tip changed as the level's cover took over";
  const float start = after->progress();
  w.Seconds(GpUiManager::kLevelStartCover / 2.f);
  EXPECT_GT(after->progress(), start + 0.3f) << "the bar does not fill";
  EXPECT_FLOAT_EQ(after->bar->fillAmount, after->progress());
}

TEST_F(LoadingScreen, TheStartUpLoadingSceneIsFullAsTheNextSceneComes) {
  RegisterGameScenes();
  w.world.LoadSceneNow(SceneManager::BuildIndexOf(kLoadingScene));
  w.Frame();
  auto* loading = GameObject::Find("Canvas/KeyArt")->GetComponent<LoadingProgress>();
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(IsTip(loading->tip->text)) << loading->tip->text;
  EXPECT_LT(loading->progress(), 0.1f);
  float shown = 0.f;
  for (int i = 0; i < 600 && SceneManager::GetActiveScene().name() == kLoadingScene; ++i) {
    EXPECT_GE(loading->progress(), shown);
    shown = loading->progress();
    w.Frame();
  }
  EXPECT_NE(SceneManager::GetActiveScene().name(), kLoadingScene);
  EXPECT_GE(shown, 0.97f) << "the next scene came before the bar was full";
}

TEST_F(LoadingScreen, BarFullAtItsTimeNotBeforeAndTipsInTurn) {
  auto* go = GameObject::Create("Cover");
  go->SetActive(false);
  auto* loading = go->AddComponent<LoadingProgress>();
  loading->bar = go->AddComponent<Image>();
  loading->tip = GameObject::Create("Tip", &go->transform())->AddComponent<Text>();
  loading->tips = {"one", "two"};
  loading->seconds = 2.f;
  go->SetActive(true);
  const std::string first = loading->tip->text;
  EXPECT_FLOAT_EQ(loading->bar->fillAmount, 0.f);
  w.Seconds(1.9);
  EXPECT_LT(loading->progress(), 1.f) << "full before its time";
  EXPECT_GT(loading->progress(), 0.9f);
  w.Seconds(0.2);
  EXPECT_FLOAT_EQ(loading->progress(), 1.f);
  w.Seconds(1);
  EXPECT_FLOAT_EQ(loading->bar->fillAmount, 1.f) << "past its time it stays full";
  // Shown again: empty, with the other tip.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_FLOAT_EQ(loading->bar->fillAmount, 0.f);
  EXPECT_NE(loading->tip->text, first);
  EXPECT_TRUE(loading->tip->text == "one" || loading->tip->text == "two");
  // No time to cover: nothing to wait for, full at once.
  loading->seconds = 0.f;
  EXPECT_FLOAT_EQ(loading->progress(), 1.f);
}

}  // namespace
}  // namespace mc::test
