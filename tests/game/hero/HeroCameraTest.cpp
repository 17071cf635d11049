// The orbit camera's idle switch, pitch limits and wall check; the shake; the screen rotation.
#include <cmath>

#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/screenRotation.h"
#include "tests/game/hero/HeroFixture.h"

namespace mc::test {
namespace {

using CS = HeroCamera::CameraState;
using HeroCam = HeroTest;

TEST_F(HeroCam, LettingGoOfTheStickOrbitsAndTouchingItTurnsTheRobotToTheView) {
  w.Frame();
  EXPECT_EQ(rig->camState, CS::Orbit);
  EXPECT_FALSE(hero->canRotate);
  // The touch pad now swings the camera, not the robot.
  float robotYaw = robot->transform().eulerAngles().y;
  TouchPad(1.f, 0.f);
  w.Seconds(0.5);
  TouchPad(0.f, 0.f);
  EXPECT_NEAR(math::DeltaAngle(robotYaw, robot->transform().eulerAngles().y), 0.f, 0.5f);
  float camYaw = camera->transform().eulerAngles().y;
  EXPECT_GT(std::fabs(math::DeltaAngle(robotYaw, camYaw)), 30.f);
  // The first stick input turns the robot towards the view in the same frame.
  Stick(0.f, 0.5f);
  w.Frame();
  EXPECT_EQ(rig->camState, CS::ThirdPerson);
  EXPECT_TRUE(hero->canRotate);
  // Slerp by dt * 35: seven tenths of the way at 0.02 s.
  float turned = math::DeltaAngle(robotYaw, robot->transform().eulerAngles().y);
  EXPECT_NEAR(turned / math::DeltaAngle(robotYaw, camYaw), 0.7f, 0.05f);
}

TEST_F(HeroCam, OnFootThePitchIsHeldAtFiveDegrees) {
  hero->StopFlying();
  Stick(0.f, 0.3f);
  TouchPad(0.f, 1.f);
  w.Seconds(1.0);
  TouchPad(0.f, -1.f);
  w.Seconds(1.0);
  float pitch = camera->transform().eulerAngles().x;
  EXPECT_NEAR(pitch, 5.f, 1e-3f);
  struct Case {
    float angle, lo, hi, out;
  };
  for (Case c :
       {Case{-370.f, -50.f, 60.f, -10.f}, Case{370.f, -50.f, 60.f, 10.f},
        Case{80.f, -50.f, 60.f, 60.f}, Case{-80.f, -50.f, 60.f, -50.f}, Case{5.f, 5.f, 5.f, 5.f}})
    EXPECT_FLOAT_EQ(HeroCamera::ClampAngle(c.angle, c.lo, c.hi), c.out) << c.angle;
}

TEST_F(HeroCam, AWallPullsTheCameraInAtOnceAndItGlidesBackOut) {
  Stick(0.f, 0.01f);  // third person, barely moving
  w.Seconds(1.0);
  EXPECT_NEAR(rig->currentDistance(), rig->heroDistance, 0.05f);
  // A wall behind the robot, between it and the camera.
  Vector3 back = -robot->transform().forward();
  auto* wall = Box("Wall", robot->transform().position() + back * 2.5f + Vector3{0.f, 2.f, 0.f},
                   {8.f, 6.f, 0.3f});
  wall->transform().SetRotation(robot->transform().rotation());
  w.Frame();
  float pulled = rig->currentDistance();
  EXPECT_LT(pulled, 2.6f);
  Destroy(wall);
  w.Frame();
  w.Frame();
  float next = rig->currentDistance();
  EXPECT_GT(next, pulled);
  EXPECT_LT(next, rig->heroDistance - 0.5f);  // eases, does not jump
  w.Seconds(2.0);
  EXPECT_NEAR(rig->currentDistance(), rig->heroDistance, 0.05f);
}

// Something walking past between the robot and the camera (a person on the pavement, moved along
// its path) leaves the camera where it is; a fixed wall in the same place pulls it in.
TEST_F(HeroCam, APersonWalkingPastDoesNotPushTheCameraAWallDoes) {
  Stick(0.f, 0.01f);  // third person
  w.Seconds(1.0);
  for (bool walking : {true, false}) {
    SCOPED_TRACE(walking ? "a person" : "a wall");
    const Vector3 back = -robot->transform().forward();
    auto* thing = Box("Thing", robot->transform().position() + back * 2.5f + Vector3{0.f, 1.f, 0.f},
                      {0.6f, 2.f, 0.6f});
    if (walking) thing->AddComponent<Rigidbody>()->SetIsKinematic(true);
    w.Frames(3);
    if (walking)
      EXPECT_NEAR(rig->currentDistance(), rig->heroDistance, 0.05f);
    else
      EXPECT_LT(rig->currentDistance(), 2.6f);
    Destroy(thing);
    w.Seconds(2.0);
  }
}

// Backed against a building (flying close to it), the camera rises over the robot's head instead
// of sinking into the robot; with room behind it stays at the robot's height.
TEST_F(HeroCam, AWallRightBehindTheRobotLiftsTheCameraOverItNeverIntoIt) {
  Stick(0.f, 0.01f);
  w.Seconds(1.0);
  const float level = camera->transform().position().y - robot->transform().position().y;
  const Vector3 back = -robot->transform().forward();
  auto* wall = Box("Wall", robot->transform().position() + back * 0.9f + Vector3{0.f, 3.f, 0.f},
                   {8.f, 8.f, 0.3f});
  wall->transform().SetRotation(robot->transform().rotation());
  w.Frames(3);
  const Vector3 at = camera->transform().position(), from = robot->transform().position();
  const float across = glm::length(Vector2{at.x - from.x, at.z - from.z});
  EXPECT_LT(across, 0.9f);  // squeezed in over the robot
  EXPECT_GT(at.y - from.y, rig->heroHeight + 0.4f) << "inside the robot";
  Destroy(wall);
  w.Seconds(2.0);
  EXPECT_NEAR(camera->transform().position().y - robot->transform().position().y, level, 0.1f);
}

// The camera never sinks into the ground: a view raised as far as the limits let it (on foot
// before the first flight, -50 degrees) brings the camera down to the street, where it stops
// short, clear of the ground by its radius; a level or lowered view keeps the full distance.
TEST_F(HeroCam, ARaisedViewStopsTheCameraAboveTheGround) {
  Stick(0.f, 0.01f);  // third person
  struct Case {
    int pitch;
    bool nearGround;
  };
  for (Case c : {Case{-50, true}, Case{5, false}, Case{60, false}}) {
    SCOPED_TRACE(c.pitch);
    rig->minAngleY = rig->maxAngleY = c.pitch;
    w.Seconds(1.5);
    Vector3 at = camera->transform().position();
    if (c.nearGround) {
      EXPECT_GE(at.y, rig->cameraRadius - 0.01f);
      EXPECT_LT(at.y, 1.f);
      EXPECT_LT(rig->currentDistance(), rig->heroDistance - 1.f);
    } else {
      EXPECT_NEAR(rig->currentDistance(), rig->heroDistance, 0.05f);
    }
    for (Collider* inside :
         Physics::OverlapSphere(at, 0.1f, Physics::AllLayers, QueryTriggerInteraction::Ignore))
      ADD_FAILURE() << "the camera is inside " << inside->gameObject()->name;
  }
}

// First person parks the camera at the head; every way back to the trailing view restores the
// third-person distance.
TEST_F(HeroCam, LeavingFirstPersonRestoresTheDistance) {
  struct Case {
    const char* how;
    Key key;   // Unknown: the stick is let go (the idle switch)
    CS state;  // orbit under a held stick turns straight into third person
  };
  for (Case c :
       {Case{"key 3", Key::Num3, CS::ThirdPerson}, Case{"key 2", Key::Num2, CS::ThirdPerson},
        Case{"idle stick", Key::Unknown, CS::Orbit}}) {
    SCOPED_TRACE(c.how);
    Stick(0.f, 0.01f);
    w.Seconds(1.0);
    Press(Key::Num1);
    w.Seconds(0.5);
    ASSERT_EQ(rig->camState, CS::FirstPerson);
    if (c.key == Key::Unknown)
      Stick(0.f, 0.f);
    else
      Press(c.key);
    w.Seconds(2.0);
    EXPECT_EQ(rig->camState, c.state);
    EXPECT_NEAR(rig->currentDistance(), rig->heroDistance, 0.05f);
  }
}

TEST(ShakeCameraTest, DecayLengths) {
  struct Case {
    float intensity;
    int frames;
  };
  for (Case c : {Case{0.5f, 25}, Case{0.2f, 10}}) {
    TestWorld w;
    auto* go = GameObject::Create("MainCamera");
    auto* shake = go->AddComponent<ShakeCamera>();
    shake->shakeIntensity = c.intensity;
    shake->DoShake();
    int running = 0;
    while (shake->isShakeRunning && running < 100) {
      w.Frame();
      ++running;
    }
    EXPECT_EQ(shake->framesShaken(), c.frames) << c.intensity;
    EXPECT_EQ(running, c.frames) << c.intensity;
    // The pose is left where the last offset put it: within the decay of the start.
    EXPECT_LE(glm::length(go->transform().position()), shake->shakeDecay + 1e-5f);
  }
}

TEST(ShakeCameraTest, ShakingAgainDoesNotRestart) {
  TestWorld w;
  auto* shake = GameObject::Create("MainCamera")->AddComponent<ShakeCamera>();
  shake->shakeIntensity = 0.5f;
  shake->DoShake();
  w.Frames(10);
  shake->DoShake();
  int more = 0;
  while (shake->isShakeRunning && more < 100) {
    w.Frame();
    ++more;
  }
  EXPECT_EQ(10 + more, 25);
}

TEST(ScreenRotationTest, TurnsAgainstTheTouchPad) {
  TestWorld w(0.02f);
  auto* go = GameObject::Create("Compass");
  auto* turn = go->AddComponent<screenRotation>();
  Input::SetAxis("Horizontal_Touch", 1.f);
  w.Frames(50);
  Input::SetAxis("Horizontal_Touch", 0.f);
  EXPECT_NEAR(turn->angleH, 40.f, 1e-3f);
  EXPECT_FLOAT_EQ(turn->horizontalMovementValue, 1.f);
  EXPECT_NEAR(math::DeltaAngle(0.f, go->transform().eulerAngles().y), -40.f, 1e-2f);
}

}  // namespace
}  // namespace mc::test
