// Take-off and landing as the fly button drives them, flight under the stick, and the tilt.
#include <vector>

#include "engine/core/Time.h"
#include "tests/game/hero/HeroFixture.h"

namespace mc::test {
namespace {

using BS = HeroCtrl::BaseState;

class HeroFlight : public HeroTest {
 public:
  bool JetsOn() const { return ext->flyParticles.front()->activeSelf(); }
  // Takes off and waits for the request to settle.
  void Fly() {
    hero->StartFlying();
    w.Seconds(0.3);
    ASSERT_EQ(hero->baseState, BS::Fly);
  }
};

TEST_F(HeroFlight, TakeOffHoldsTheRequestForATenthAndReportsOnce) {
  FlyingStoppedCounter stopped;
  rig->minAngleY = rig->maxAngleY = 5;
  hero->StartFlying();
  EXPECT_EQ(rig->minAngleY, -50);
  EXPECT_EQ(rig->maxAngleY, 60);
  EXPECT_TRUE(hero->doFly);
  EXPECT_TRUE(JetsOn());

  w.Frame();  // the next ground step takes off
  EXPECT_EQ(hero->baseState, BS::Fly);
  EXPECT_FALSE(body->useGravity());
  EXPECT_TRUE(hero->isFlyingLatch());
  EXPECT_EQ(anim->runtimeAnimatorController(), hero->animCtrl.fly);
  EXPECT_TRUE(hero->PlayerState());

  // The flag stays up until 0.1 s after the request, then the repeat reports the flight.
  std::vector<bool> flag;
  for (int i = 0; i < 6; ++i) {
    flag.push_back(hero->doFly);
    w.Frame();
  }
  EXPECT_EQ(flag, (std::vector<bool>{true, true, true, true, false, false}));
  EXPECT_EQ(stopped.count, 1);
  EXPECT_FALSE(hero->isFlyingLatch());
  EXPECT_FALSE(hero->isNotFlyingLatch());
  EXPECT_GT(body->velocity().y, 3.f);  // launched at 5 m/s, slowing under flight drag
}

// The request keeps pulsing while the robot cannot fly, and succeeds once it can.
void ImpossibleTakeOff(HeroFlight& t, bool canFly, bool graphs) {
  HeroCtrl* hero = t.hero;
  FlyingStoppedCounter stopped;
  hero->canFly = canFly;
  auto fly = hero->animCtrl.fly, carry = hero->animCtrl.flyWithPersonInHand;
  if (!graphs) hero->animCtrl.fly = hero->animCtrl.flyWithPersonInHand = nullptr;
  hero->StartFlying();
  // Each repeat clears the take-off latch, which the next ground step sets again.
  int repeats = 0;
  for (int i = 0; i < 50; ++i) {  // 1 s
    t.w.Frame();
    EXPECT_TRUE(hero->doFly);
    if (!hero->isFlyingLatch()) ++repeats;
  }
  EXPECT_GE(repeats, 9);
  EXPECT_LE(repeats, 10);
  EXPECT_EQ(hero->baseState, BS::Base);
  EXPECT_EQ(stopped.count, 0);
  EXPECT_TRUE(t.ext->flyParticles.front()->activeSelf());
  // Without a fly graph the body changes of the take-off stay (gravity off).
  EXPECT_EQ(t.body->useGravity(), !canFly);

  hero->canFly = true;
  hero->animCtrl.fly = fly, hero->animCtrl.flyWithPersonInHand = carry;
  t.w.Seconds(0.3);
  EXPECT_EQ(hero->baseState, BS::Fly);
  EXPECT_EQ(stopped.count, 1);
}

TEST_F(HeroFlight, ATakeOffWithFlightSwitchedOffRepeatsEveryTenth) {
  ImpossibleTakeOff(*this, false, true);
}
TEST_F(HeroFlight, ATakeOffWithoutAFlyGraphRepeatsEveryTenth) {
  ImpossibleTakeOff(*this, true, false);
}

TEST_F(HeroFlight, LandingHoldsTheRequestAndBlocksANewTakeOff) {
  Fly();
  FlyingStoppedCounter stopped;
  hero->StopFlying();
  EXPECT_EQ(rig->minAngleY, 5);
  EXPECT_EQ(rig->maxAngleY, 5);
  EXPECT_TRUE(hero->doFly);
  EXPECT_TRUE(hero->isNotFlyingLatch());
  EXPECT_FALSE(JetsOn());
  w.Frame();
  EXPECT_EQ(hero->baseState, BS::Base);
  EXPECT_TRUE(body->useGravity());
  EXPECT_EQ(anim->runtimeAnimatorController(), hero->animCtrl.baseC);
  // The raised flag of the landing does not take off again.
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(hero->doFly);
    w.Frame();
    EXPECT_EQ(hero->baseState, BS::Base);
  }
  w.Frame();
  EXPECT_FALSE(hero->doFly);
  EXPECT_EQ(stopped.count, 1);
  EXPECT_FALSE(hero->PlayerState());
}

TEST_F(HeroFlight, RequestsInTheSettledStateOnlyResetAndReport) {
  FlyingStoppedCounter stopped;
  hero->StopFlying();  // on foot
  EXPECT_EQ(stopped.count, 1);
  EXPECT_FALSE(hero->doFly);
  EXPECT_TRUE(hero->isNotFlyingLatch());
  hero->doFly = true;  // a stray flag cannot take off until the next StartFlying
  w.Frames(5);
  EXPECT_EQ(hero->baseState, BS::Base);
  hero->doFly = false;

  Fly();
  int before = stopped.count;
  hero->StartFlying();  // already flying
  EXPECT_EQ(stopped.count, before + 1);
  EXPECT_FALSE(hero->doFly);
  EXPECT_EQ(rig->minAngleY, -50);
  EXPECT_EQ(rig->maxAngleY, 60);
}

// A fly request during a climb lets go of the climbable, pushes off the wall and flies: with the
// stick still pushed at the wall the robot slides along it instead of hanging there. A robot
// that cannot fly lets go and drops to the ground.
TEST_F(HeroFlight, FlyingFromAClimbLetsGoOfTheWall) {
  struct Case {
    float stick;
    bool canFly;
  };
  for (Case c : {Case{1.f, true}, Case{0.f, true}, Case{1.f, false}}) {
    SCOPED_TRACE(testing::Message() << "stick " << c.stick << " canFly " << c.canFly);
    GameObject* wall = Box("Wall", {0.f, 3.f, 2.5f}, {8.f, 6.f, 1.4f});  // face at z 1.8
    GameObject* bar = Box("climbObject", {0.f, 3.f, 1.6f}, {5.f, 0.25f, 0.4f}, 9);
    body->SetPosition({0.f, 0.f, 1.0f});
    robot->transform().SetRotation(Quaternion{1.f, 0.f, 0.f, 0.f});
    w.Frames(3);
    Stick(0.f, 1.f);
    Press(Key::E);
    ASSERT_EQ(hero->baseState, BS::Climb);
    w.Seconds(0.5);
    Stick(0.f, c.stick);
    hero->canFly = c.canFly;
    const Vector3 grabbed = robot->transform().position();
    hero->StartFlying();
    w.Seconds(0.3);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(hero->climbState, HeroCtrl::ClimbState::None);
    if (!c.canFly) {
      EXPECT_TRUE(FramesUntil([&] { return hero->Grounded() && body->velocity().y > -0.1f; }));
      EXPECT_EQ(hero->baseState, BS::Base);
      EXPECT_NEAR(robot->transform().position().y, 0.f, 0.05f);
    } else {
      EXPECT_EQ(hero->baseState, BS::Fly);
      Vector3 at = robot->transform().position();
      w.Seconds(0.5);
      // It never hangs in place, and it has left the wall's face.
      EXPECT_GT(math::Distance(robot->transform().position(), at), 0.15f);
      if (c.stick == 0.f) {
        EXPECT_LT(robot->transform().position().z, grabbed.z - 0.3f);
      }
    }
    Stick(0.f, 0.f);
    hero->canFly = true;
    hero->StopFlying();
    w.Seconds(1.5);
    Destroy(wall);
    Destroy(bar);
    w.Frame();
  }
}

TEST_F(HeroFlight, ReleasingTheStickHovers) {
  Fly();
  AimCamera(0.f);
  Stick(0.f, 1.f);
  w.Seconds(0.5);
  EXPECT_NEAR(glm::length(body->velocity()), hero->flySpeed, 0.3f);
  Stick(0.f, 0.f);
  float y = robot->transform().position().y;
  float previous = glm::length(body->velocity());
  for (int i = 0; i < 50; ++i) {
    w.Frame();
    float speed = glm::length(body->velocity());
    EXPECT_LE(speed, previous + 1e-4f);
    previous = speed;
  }
  // About (1 - 1.4 * 0.02)^50 of the speed is left, and the robot did not sink.
  EXPECT_NEAR(previous, hero->flySpeed * 0.24f, 0.4f);
  EXPECT_NEAR(robot->transform().position().y, y, 0.1f);
  EXPECT_EQ(hero->baseState, BS::Fly);
}

// The step that ends a flight no longer flies: a robot stopped dead (as a pick-up on a roof puts
// it) with the stick still held keeps still, where one still flying is driven at flying speed.
TEST_F(HeroFlight, TheStepThatLandsDoesNotDriveTheBody) {
  Fly();
  AimCamera(0.f);
  Stick(0.f, 1.f);
  w.Seconds(0.5);
  auto flat = [&] { return glm::length(Vector3{body->velocity().x, 0.f, body->velocity().z}); };
  body->SetVelocity(Vector3{0.f});
  w.Frame();
  EXPECT_NEAR(flat(), hero->flySpeed, 0.3f);  // flying: the stick drives it

  body->SetVelocity(Vector3{0.f});
  hero->StopFlying();
  w.Frame();
  EXPECT_EQ(hero->baseState, BS::Base);
  EXPECT_LT(flat(), 0.5f);
  Stick(0.f, 0.f);
}

TEST_F(HeroFlight, HoldingTheStickOnTheGroundKicksUpAfterSixTenths) {
  Fly();
  // Back on the floor, still in flight, camera looking down so the stick cannot lift it.
  body->SetPosition({0.f, 0.f, 0.f});
  body->SetVelocity(Vector3{0.f});
  AimCamera(80.f);
  w.Frames(2);
  ASSERT_TRUE(hero->Grounded());
  Stick(0.f, 1.f);
  double start = Time::time;
  ASSERT_TRUE(FramesUntil([&] { return body->velocity().y > 1.f; }, 2.f));
  double held = Time::time - start;
  EXPECT_GE(held, 0.6 - 1e-6);
  EXPECT_LT(held, 0.7);
  EXPECT_GE(body->velocity().y, 13.2f - 0.5f);
  EXPECT_LE(body->velocity().y, 22.f);
  EXPECT_FLOAT_EQ(hero->groundTimer(), 0.f);
}

TEST_F(HeroFlight, TiltTargetJumpsAtOneHundredFiftyDegrees) {
  struct Case {
    float angle;
    bool grounded;
    float target;
  };
  for (Case c : {Case{149.f, false, 59.f}, Case{150.f, false, 140.f}, Case{175.f, false, 140.f},
                 Case{90.f, false, 0.f}, Case{60.f, false, -30.f}, Case{149.f, true, 0.f}})
    EXPECT_FLOAT_EQ(HeroCtrl::TiltTarget(c.angle, c.grounded), c.target) << c.angle;
}

TEST_F(HeroFlight, TheTiltBendsTheRootBoneOnlyAboveFiveDegrees) {
  Fly();
  body->SetPosition({0.f, 20.f, 0.f});
  body->SetVelocity(Vector3{0.f});
  GameObject* bone = hero->rootBone.get();
  auto bend = [&] {
    const Quaternion* posed = anim->pose().Find("rootBone");
    return posed ? math::Angle(*posed, bone->transform().localRotation()) : -1.f;
  };
  AimCamera(60.f);  // 150 degrees from up: target 140
  w.Seconds(1.0);
  EXPECT_GT(hero->tiltAngle(), 5.f);
  EXPECT_LT(hero->tiltAngle(), 140.f);
  EXPECT_NEAR(bend(), hero->tiltAngle(), 0.5f);
  AimCamera(-10.f);  // 80 degrees: target -10, the tilt eases back down
  w.Seconds(8.0);
  EXPECT_LT(hero->tiltAngle(), 5.f);
  EXPECT_NEAR(bend(), 0.f, 0.01f);
}

}  // namespace
}  // namespace mc::test
