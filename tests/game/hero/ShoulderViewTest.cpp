// The view of an armed robot: over its right shoulder, so that the cross-hair (over the point
// the guns aim at) sits clear of the robot's head and back; unarmed, straight behind it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "game/flow/GamePlayManager.h"
#include "game/hero/HeroCamera.h"
#include "tests/support/GameLevelTest.h"

namespace mc::test {
namespace {

using ShoulderView = GameLevelTest;

TEST_F(ShoulderView, ArmedTheCrossHairIsClearOfTheRobotUnarmedTheViewIsCentred) {
  struct Case {
    int level;
    bool armed;
  };
  for (Case c : {Case{3, true}, Case{1, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Play(c.level);
    TakeControl();
    w.Seconds(2);
    GameObject* robot = gameplay->robot();
    auto* rig = robot->GetComponent<HeroCamera>();
    ASSERT_NE(rig, nullptr);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto onScreen = [cam](const Vector3& p) {
      const Vector3 s = cam->WorldToScreenPoint(p);
      return Vector2{s.x, s.y};
    };
    const Vector2 aim = onScreen(gameplay->aimPoints[0]->transform().position());
    // The robot's head and the middle of its back, and how far the nearer lies from the aim,
    // in screen heights.
    const Vector2 head = onScreen(rig->headBone->transform().position());
    const Vector2 back = onScreen(robot->transform().position() + Vector3{0.f, 1.4f, 0.f});
    const float gap = std::min(glm::length(aim - head), glm::length(aim - back)) /
                      static_cast<float>(Screen::height);
    if (c.armed) {
      EXPECT_NEAR(rig->currentShoulder(), rig->shoulderOffset, 0.05f);
      EXPECT_GT(gap, 0.12f);
      EXPECT_LT(back.x, Screen::width * 0.5f);  // the robot stands left of the centre
    } else {
      EXPECT_NEAR(rig->currentShoulder(), 0.f, 0.01f);
      EXPECT_NEAR(back.x, Screen::width * 0.5f, Screen::width * 0.03f);
    }
  }
}

}  // namespace
}  // namespace mc::test
