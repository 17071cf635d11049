// What a phone's GPU is asked for in a real level: the draw calls of whole frames of level 1
// (the busy streets) and level 17 (a robot battle), with the HUD up and the city's traffic,
// people and enemies moving. The robots, cars and people are drawn as mesh groups, so the
// count follows the kinds of things in view, not how many there are.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/app/EngineSystems.h"
#include "engine/app/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameConstants.h"
#include "tests/support/TestWorld.h"

extern "C" const char* __lsan_default_options() {
  return "detect_leaks=0";  // the software GL driver's shader compiler keeps its allocations
}

namespace mc::test {
namespace {

constexpr int kMaxDrawCalls = 250;

class LevelDrawCount : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    RenderSettings::Reset();
    engine = std::make_unique<EngineSystems>(
        tw.world, EngineOptions{.headless = true, .frames = true, .width = 1280, .height = 720});
    if (!engine->platform().hasGpu()) GTEST_SKIP() << "no GL context";
  }
  void TearDown() override {
    tw.world.Shutdown();
    engine.reset();
  }
  RenderSystem& render() { return engine->platform().render(); }

  TestWorld tw;
  std::unique_ptr<EngineSystems> engine;
};

TEST_P(LevelDrawCount, AFrameOfTheLevelStaysWithinTheDrawBudget) {
  const int level = GetParam();
  RegisterGameScenes();
  PlayerPrefs::SetInt("Active", 0);
  GameConstants::currentLevel = level;
  GameConstants::PlayLevel = true;
  render().drawEveryFrame = false;  // the loading screen needs no pictures
  tw.world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
  tw.Seconds(9.2);
  // The objective (after a battle's cut scene), then the player has control with the HUD up.
  for (int i = 0; i < 900; ++i) {
    auto* ok = GameObject::Find("Canvas/GpUiManager/ObjectiveDialogue/Box/Ok");
    if (ok && ok->activeInHierarchy()) {
      ok->GetComponent<Button>()->Click();
      break;
    }
    tw.Frame();
  }
  render().drawEveryFrame = true;
  int most = 0, leastMeshes = 1 << 30, mostGroupParts = 0;
  for (int i = 0; i < 90; ++i) {
    tw.Frame();
    const auto& s = render().lastFrameStats();
    most = std::max(most, s.drawCalls);
    leastMeshes = std::min(leastMeshes, s.meshesDrawn);
    mostGroupParts = std::max(mostGroupParts, s.groupParts);
  }
  EXPECT_LE(most, kMaxDrawCalls);
  // A real frame of the city, not an empty one: its blocks, streets, people and cars.
  EXPECT_GE(leastMeshes, 30);
  EXPECT_GE(mostGroupParts, 500) << "the robots, cars, people and city blocks draw as groups";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelDrawCount, ::testing::Values(1, 17),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace mc::test
