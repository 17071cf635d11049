// The world's soft edge: nothing pushes inside the square, beyond it a push back that grows with
// the distance turns the robot and the car around, never holding back a way home, and the HUD
// line shows exactly while it acts.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/services/SoftBoundary.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

struct Edge {
  TestWorld tw;
  SoftBoundary* boundary = nullptr;
  GameObject* line = GameObject::Create("EdgeLine");
  GameObject* robot = Body("Robot");
  GameObject* car = Body("Car");

  Edge() {
    boundary = GameObject::Create("Edge")->AddComponent<SoftBoundary>();
    boundary->start = 220.f;
    boundary->strength = 0.9f;
    boundary->ramp = 40.f;
    boundary->bodies = {robot, car};
    boundary->line = line;
    line->SetActive(false);
  }
  static GameObject* Body(const char* name) {
    auto* go = GameObject::Create(name);
    go->AddComponent<Rigidbody>()->SetUseGravity(false);
    return go;
  }
  static Rigidbody* Rb(GameObject* go) { return go->GetComponent<Rigidbody>(); }
};

TEST(SoftBoundary, PushGrowsWithTheDistanceBeyondTheSquareOnly) {
  Edge e;
  struct Case {
    Vector3 at, push;
  } cases[] = {
      {{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}},
      {{219.9f, 50.f, -219.9f}, {0.f, 0.f, 0.f}},  // one step short of the edge, high up
      {{220.f, 0.f, 0.f}, {0.f, 0.f, 0.f}},
      {{230.f, 0.f, 0.f}, {-9.5f, 0.f, 0.f}},  // 0.9 per metre and the creep
      {{250.f, 0.f, 0.f}, {-27.5f, 0.f, 0.f}},
      {{0.f, 0.f, -240.f}, {0.f, 0.f, 18.5f}},
      {{-230.f, 80.f, 230.f}, {9.3536f, 0.f, -9.3536f}},  // a corner: back toward the centre
  };
  for (const Case& c : cases) {
    Vector3 p = e.boundary->PushAt(c.at);
    EXPECT_NEAR(p.x, c.push.x, 1e-4f) << c.at.x << ", " << c.at.z;
    EXPECT_NEAR(p.y, c.push.y, 1e-4f) << c.at.x << ", " << c.at.z;
    EXPECT_NEAR(p.z, c.push.z, 1e-4f) << c.at.x << ", " << c.at.z;
  }
}

TEST(SoftBoundary, InsideTheMarginNothingMovesAndTheLineStaysHidden) {
  Edge e;
  e.robot->transform().SetPosition({219.f, 0.f, 0.f});
  e.Rb(e.robot)->SetVelocity({5.f, 0.f, 0.f});
  e.car->transform().SetPosition({-100.f, 30.f, 219.f});
  e.tw.Frames(30);
  EXPECT_FLOAT_EQ(e.robot->transform().position().x, 219.f);
  EXPECT_FLOAT_EQ(e.Rb(e.robot)->velocity().x, 5.f);
  EXPECT_FLOAT_EQ(e.car->transform().position().z, 219.f);
  EXPECT_FALSE(e.boundary->acting());
  EXPECT_FALSE(e.line->activeSelf());
}

TEST(SoftBoundary, BeyondItTheRobotAndTheCarAreTurnedBackSmoothly) {
  Edge e;
  e.robot->transform().SetPosition({240.f, 0.f, 10.f});
  e.Rb(e.robot)->SetVelocity({6.f, 0.f, 2.f});  // walking on, outward
  e.car->transform().SetPosition({0.f, 40.f, -250.f});
  e.Rb(e.car)->SetVelocity({0.f, 0.f, -30.f});  // flying on, outward
  Vector3 robotBefore = e.robot->transform().position();
  e.tw.Frames(2);  // one fixed step
  // One step moves a little, never a jump.
  Vector3 robotAfter = e.robot->transform().position();
  EXPECT_LT(robotAfter.x, robotBefore.x);
  EXPECT_GT(robotAfter.x, robotBefore.x - 1.f);
  EXPECT_FLOAT_EQ(robotAfter.z, 10.f);
  EXPECT_TRUE(e.line->activeSelf());
  // Half-way up the ramp half the outward speed is gone; the sideways part is kept.
  EXPECT_NEAR(e.Rb(e.robot)->velocity().x, 3.f, 0.1f);
  EXPECT_FLOAT_EQ(e.Rb(e.robot)->velocity().z, 2.f);
  EXPECT_GT(e.car->transform().position().z, -250.f);
  EXPECT_GT(e.Rb(e.car)->velocity().z, -30.f);
  EXPECT_FLOAT_EQ(e.car->transform().position().y, 40.f);
  // Left alone, both drift back inside, the line then hides.
  e.Rb(e.robot)->SetVelocity(Vector3{0.f});
  e.Rb(e.car)->SetVelocity(Vector3{0.f});
  e.tw.Seconds(8.0);
  EXPECT_FLOAT_EQ(e.robot->transform().position().x, 220.f);
  EXPECT_FLOAT_EQ(e.car->transform().position().z, -220.f);
  EXPECT_FALSE(e.line->activeSelf());
}

TEST(SoftBoundary, AWayBackIsNeverHeldBackAndTheLineHidesInside) {
  Edge e;
  e.robot->transform().SetPosition({225.f, 0.f, 0.f});
  e.Rb(e.robot)->SetVelocity({-8.f, 0.f, 0.f});  // already heading home
  e.tw.Frames(2);
  EXPECT_FLOAT_EQ(e.Rb(e.robot)->velocity().x, -8.f);
  EXPECT_TRUE(e.line->activeSelf());
  e.robot->transform().SetPosition({215.f, 0.f, 0.f});
  e.tw.Frames(2);
  EXPECT_FALSE(e.boundary->acting());
  EXPECT_FALSE(e.line->activeSelf());
}

TEST(SoftBoundary, OnlyTheFormInPlayIsPushedAndALineLeftOnGoesWithTheEdge) {
  Edge e;
  // The car waits out of play (inactive) far out; the robot is inside.
  e.car->transform().SetPosition({300.f, 0.f, 0.f});
  e.car->SetActive(false);
  e.tw.Frames(5);
  EXPECT_FLOAT_EQ(e.car->transform().position().x, 300.f);
  EXPECT_FALSE(e.line->activeSelf());
  // A body without physics (a kinematic one, mid-transformation) is moved all the same.
  e.Rb(e.robot)->SetIsKinematic(true);
  e.robot->transform().SetPosition({260.f, 0.f, 0.f});
  e.tw.Frames(2);
  EXPECT_LT(e.robot->transform().position().x, 260.f);
  EXPECT_TRUE(e.line->activeSelf());
  e.boundary->gameObject()->SetActive(false);
  EXPECT_FALSE(e.line->activeSelf());
}

}  // namespace
}  // namespace mc::test
