// The raycast vehicle on a body: it stands on its wheels, drives, steers and brakes on the ground,
// and is a plain body again when switched off.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/RaycastVehicle.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace mc;

namespace {

class Vehicle : public test::PhysicsTest {
 protected:
  // A 150 kg car whose chassis box sits 0.25 m above its axles; the wheels reach 0.7 m below the
  // body's centre at rest.
  RaycastVehicle* Car(Vector3 at = {0, 1.2f, 0}, float yaw = 0.f) {
    GameObject* go = GameObject::Create("Car");
    go->transform().SetPositionAndRotation(at, math::Euler(0, yaw, 0));
    go->AddComponent<BoxCollider>()->SetSize({1.8f, 0.5f, 4.f});
    body = go->AddComponent<Rigidbody>();
    body->SetMass(150.f);
    body->SetAngularDrag(0.5f);
    auto* car = go->AddComponent<RaycastVehicle>();
    car->maxEngineForce = 200.f;
    car->maxBrakeForce = 600.f;
    car->handBrakeForce = 1500.f;
    for (float z : {1.4f, -1.4f})
      for (float x : {-0.8f, 0.8f}) {
        RaycastVehicle::Wheel w;
        w.mount = {x, -0.1f, z};
        w.radius = 0.35f;
        w.steered = z > 0.f;
        w.handBraked = z < 0.f;
        car->AddWheel(w);
      }
    return car;
  }
  // Room to drive for a while.
  void Road() { Box("Road", {0, -0.5f, 0}, {600, 1, 600}); }
  float Yaw() const { return math::EulerAngles(body->rotation()).y; }
  int Grounded(const RaycastVehicle* car) const {
    int n = 0;
    for (int i = 0; i < car->wheelCount(); ++i) n += car->wheel(i).grounded;
    return n;
  }
  void Settle() { tw.Seconds(2.0); }
  // Back to an empty world for the next case of a table.
  void Clear() {
    for (GameObject* go : tw.world.activeScene().GetRootGameObjects()) Destroy(go);
    tw.Frame();
  }

  Rigidbody* body = nullptr;
};

TEST_F(Vehicle, StandsOnItsWheelsAndOnItsBoxWhenSwitchedOff) {
  Road();
  auto* car = Car();
  Settle();
  EXPECT_EQ(Grounded(car), 4);
  // The springs carry the weight: the chassis box (0.25 m below the centre) stays clear.
  float standing = body->position().y;
  EXPECT_GT(standing, 0.25f + 0.2f);
  EXPECT_LT(glm::length(body->velocity()), 0.05f);
  for (int i = 0; i < car->wheelCount(); ++i)
    EXPECT_NEAR(car->wheel(i).position.y, 0.35f, 0.03f) << "wheel " << i << " on the ground";

  car->SetEnabled(false);
  car->throttle = 1.f;
  tw.Seconds(1.5);
  EXPECT_NEAR(body->position().y, 0.25f, 0.03f);    // down on its box
  EXPECT_LT(std::fabs(body->position().z), 0.05f);  // no engine without the vehicle
  EXPECT_EQ(Grounded(car), 0);
}

TEST_F(Vehicle, ThrottleDrivesAlongTheCarsHeading) {
  struct Case {
    float yaw, throttle;
    Vector3 direction;
  };
  for (Case c : {Case{0, 1, {0, 0, 1}}, Case{0, -1, {0, 0, -1}}, Case{90, 1, {1, 0, 0}},
                 Case{90, 0, {0, 0, 0}}}) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " throttle " << c.throttle);
    Clear();
    Road();
    auto* car = Car({0, 1.2f, 0}, c.yaw);
    Settle();
    Vector3 start = body->position();
    car->throttle = c.throttle;
    tw.Seconds(3.0);
    Vector3 moved = body->position() - start;
    moved.y = 0.f;
    if (c.direction == Vector3{0.f}) {
      EXPECT_LT(glm::length(moved), 0.05f);
      continue;
    }
    EXPECT_GT(glm::dot(moved, c.direction), 4.f);
    EXPECT_LT(glm::length(moved - c.direction * glm::dot(moved, c.direction)), 0.5f);
    EXPECT_GT(car->forwardSpeed() * c.throttle, 2.f);
    for (int i = 0; i < car->wheelCount(); ++i)
      EXPECT_GT(std::fabs(car->wheel(i).spin), 1.f) << "wheels roll";
  }
}

TEST_F(Vehicle, SteeringTurnsTheWayItIsPushed) {
  struct Case {
    float steering;
    int turn;  // +1 right (yaw grows), -1 left, 0 straight
  };
  for (Case c : {Case{1, 1}, Case{-1, -1}, Case{0, 0}}) {
    SCOPED_TRACE(testing::Message() << "steering " << c.steering);
    Clear();
    Road();
    auto* car = Car();
    Settle();
    car->throttle = 0.7f;
    car->steering = c.steering;
    tw.Seconds(3.0);
    float yaw = math::DeltaAngle(0.f, Yaw());
    if (c.turn == 0) {
      EXPECT_NEAR(yaw, 0.f, 1.f);
    } else {
      EXPECT_GT(yaw * c.turn, 15.f);
      EXPECT_NEAR(car->wheel(0).steerAngle, c.steering * car->maxSteerAngle, 0.1f);
      EXPECT_FLOAT_EQ(car->wheel(2).steerAngle, 0.f);  // rear wheels do not steer
    }
  }
}

TEST_F(Vehicle, HandBrakeStopsTheCarThatWouldRollOn) {
  struct Case {
    bool handBrake;
    bool stops;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.handBrake ? "hand brake" : "coasting");
    Clear();
    Road();
    auto* car = Car();
    Settle();
    car->throttle = 1.f;
    tw.Seconds(2.5);
    ASSERT_GT(car->forwardSpeed(), 4.f);
    car->throttle = 0.f;
    car->handBrake = c.handBrake;
    tw.Seconds(3.0);
    if (c.stops)
      EXPECT_LT(std::fabs(car->forwardSpeed()), 0.1f);
    else
      EXPECT_GT(car->forwardSpeed(), 2.f);
  }
}

TEST_F(Vehicle, BrakeInputSlowsTheCar) {
  Road();
  auto* car = Car();
  Settle();
  car->throttle = 1.f;
  tw.Seconds(2.5);
  car->throttle = 0.f;
  car->brake = 1.f;
  tw.Seconds(3.0);
  EXPECT_LT(std::fabs(car->forwardSpeed()), 0.1f);
}

TEST_F(Vehicle, HeldBodyKeepsStillAndStillFindsTheGround) {
  Road();
  auto* car = Car({0, 0.75f, 0});
  body->SetIsKinematic(true);
  car->throttle = 1.f;
  tw.Seconds(1.0);
  EXPECT_EQ(Grounded(car), 4);
  EXPECT_NEAR(body->position().z, 0.f, 1e-4f);
  EXPECT_NEAR(body->position().y, 0.75f, 1e-4f);
}

TEST_F(Vehicle, WheelsSeeOnlyWhatTheBodyCollidesWith) {
  // A trigger under the car and a floor on a layer the car ignores: neither carries it.
  Box("Zone", {0, 0.4f, 0}, {6, 0.8f, 6})->GetComponent<BoxCollider>()->SetIsTrigger(true);
  Box("Ghost floor", {0, -0.5f, 0}, {40, 1, 40}, 5);
  Box("Deep floor", {0, -3.5f, 0}, {40, 1, 40});
  Physics::IgnoreLayerCollision(0, 5);
  auto* car = Car();
  tw.Seconds(2.0);
  EXPECT_LT(body->position().y, -1.5f);  // fell through both to the deep floor
  EXPECT_EQ(Grounded(car), 4);
}

}  // namespace
