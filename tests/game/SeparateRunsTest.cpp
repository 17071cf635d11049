// Two runs of the game side by side in one process (two tests, a level and a preview): the run
// state, the robot's end, who holds the controls and the cut scenes on air are each world's own.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/hero/RobotHealth.h"
#include "game/state/CutScenes.h"
#include "game/state/GameConstants.h"
#include "game/state/PlayerControl.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

// Every run field moved off its value at a fresh start.
void ChangeEveryField(const nlohmann::json& fresh) {
  for (const auto& [name, value] : fresh.items()) {
    std::string changed = value.is_boolean()  ? (value.get<bool>() ? "false" : "true")
                          : value.is_string() ? "01:00:00"
                                              : std::to_string(value.get<long long>() + 3);
    ASSERT_TRUE(GameConstants::SetField(name, changed)) << name;
  }
}

class Destructions {
 public:
  Destructions() : h_(RobotHealth::Destroyed::FromFunction([this] { ++count; }, this)) {
    RobotHealth::RobotDestroyed += h_;
  }
  ~Destructions() { RobotHealth::RobotDestroyed -= h_; }
  Destructions(const Destructions&) = delete;
  Destructions& operator=(const Destructions&) = delete;
  int count = 0;

 private:
  RobotHealth::Destroyed h_;
};

PlayerControl::Source Answer(const bool& inHand) {
  return PlayerControl::Source::FromFunction([&inHand] { return inHand; }, &inHand);
}

TEST(SeparateRuns, TwoWorldsSideBySideShareNoRunState) {
  const nlohmann::json fresh = GameConstants::ToJson();
  TestWorld level;
  ChangeEveryField(fresh);
  const nlohmann::json played = GameConstants::ToJson();
  for (const auto& [name, value] : fresh.items()) EXPECT_NE(played[name], value) << name;
  Destructions inLevel;
  const bool levelHasControl = false;  // the level's objective is open
  PlayerControl::SetSource(Answer(levelHasControl));
  CutScenes::CameraOn();
  {
    TestWorld preview;
    EXPECT_EQ(GameConstants::ToJson(), fresh) << "a new world is a fresh start";
    EXPECT_TRUE(PlayerControl::Has()) << "no level answers in the preview";
    EXPECT_FALSE(CutScenes::Running());
    Destructions inPreview;
    RobotHealth robot;
    EXPECT_TRUE(robot.HealthAfterHit(0.f)) << "the preview's robot is in the player's hands";
    EXPECT_EQ(inPreview.count, 1);
    EXPECT_EQ(GameConstants::reasonOfFailure, RobotHealth::kDestroyedReason);
    EXPECT_EQ(inLevel.count, 0) << "the level heard the preview's robot go";
    // The preview's own changes, which the level must not see.
    GameConstants::currentLevel = 7;
    const bool previewHasControl = true;
    PlayerControl::SetSource(Answer(previewHasControl));
    CutScenes::CameraOn();
    CutScenes::CameraOff();
  }
  EXPECT_EQ(GameConstants::ToJson(), played);
  EXPECT_FALSE(PlayerControl::Has());
  EXPECT_TRUE(CutScenes::Running());
  RobotHealth robot;
  EXPECT_FALSE(robot.HealthAfterHit(0.f)) << "the level's controls are still away";
  EXPECT_EQ(inLevel.count, 0);
}

}  // namespace
}  // namespace mc::test
