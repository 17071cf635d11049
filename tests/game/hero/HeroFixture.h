#pragma once
// A robot of the game (built as the scene builds it) standing on a floor, with real physics and
// animation at one 0.02 s physics step per frame, and the gameplay camera it drives.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/hero/HeroCamera.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/hero/HeroCtrl.h"
#include "game/hero/ShakeCamera.h"
#include "tests/support/TestWorld.h"

namespace mc::test {

class HeroTest : public ::testing::Test {
 public:
  explicit HeroTest(int robotIndex = 0);
  ~HeroTest() override;

  // Holds the stick until changed.
  static void Stick(float h, float v);
  static void TouchPad(float x, float y);
  // Presses a key for one frame.
  void Press(Key key);
  // Steps frames until `done` holds, at most `seconds`; false when it never did.
  bool FramesUntil(const std::function<bool()>& done, float seconds = 3.f);
  // Points the camera (kept still by disabling the rig) `pitch` degrees down, facing `yaw`.
  void AimCamera(float pitch, float yaw = 0.f);
  std::string State() const { return anim->GetCurrentAnimatorStateInfo(0).fullPath; }
  GameObject* Box(const std::string& name, Vector3 centre, Vector3 size, int layer = 0);
  // A lake beyond the north end of the floor, built as the city builds its own: water over
  // x -10..10, z 105..125 with its surface at kLakeSurface, a basin 3 m below the street, banks
  // level with the floor all round, and a trigger reaching 0.3 above them.
  static constexpr float kLakeSurface = -0.35f;
  void BuildLake();
  // World height of a limb of the robot's rig ("rootBone/torso/leftArm" hangs from the shoulder).
  float LimbHeight(const std::string& path) const;

  TestWorld w{0.02f};
  PhysicsWorld physics;
  AnimationSystem animation;
  GameObject* camera = nullptr;
  GameObject* robot = nullptr;
  HeroCtrl* hero = nullptr;
  HeroControllerExtension* ext = nullptr;
  HeroCamera* rig = nullptr;
  Rigidbody* body = nullptr;
  Animator* anim = nullptr;
};

// Counts RobotFlyingStopped while alive.
class FlyingStoppedCounter {
 public:
  FlyingStoppedCounter();
  ~FlyingStoppedCounter();
  int count = 0;

 private:
  HeroCtrl::FlyingStopped handler_;
};

}  // namespace mc::test
