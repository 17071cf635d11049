/*
 * Fixes the conventions of the math helpers: angles in degrees, +x right, +y up, +z forward, and
 * the order in which Euler turns combine. Rotations are compared by the vectors they turn or by
 * the angle between them, because different numbers can describe the same rotation.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace mc;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, EulerTurnsForwardTheGameWay) {
  // Yaw +90 turns forward to the right; pitch +90 looks down; roll +90 tips up to the left.
  ExpectNear(math::Euler(0, 90, 0) * math::Forward, {1, 0, 0});
  ExpectNear(math::Euler(90, 0, 0) * math::Forward, {0, -1, 0});
  ExpectNear(math::Euler(0, 0, 90) * math::Up, {-1, 0, 0});
  // Roll, then pitch, then yaw.
  Quaternion q = math::Euler(30, 40, 50);
  // The rightmost factor acts on a vector first, so the product reads backwards: roll 50, pitch
  // 30, yaw 40.
  Quaternion expected = math::AngleAxis(40, math::Up) * math::AngleAxis(30, math::Right) *
                        math::AngleAxis(50, math::Forward);
  EXPECT_NEAR(math::Angle(q, expected), 0.f, 1e-3f);
}

TEST(Math, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 90, 5}, {45, 270, 0}, {0, 179, 0}};
  for (auto e : cases) {
    // Another set of angles may come back for the same rotation, so the rebuilt rotation is
    // compared, not the angles.
    Vector3 back = math::EulerAngles(math::Euler(e));
    EXPECT_NEAR(math::Angle(math::Euler(back), math::Euler(e)), 0.f, 0.05f) << e.x << "," << e.y;
    EXPECT_GE(back.x, 0.f);
    EXPECT_LT(back.y, 360.f);
  }
}

TEST(Math, LookRotationPointsForwardAlongTheDirection) {
  Vector3 dir = glm::normalize(Vector3(1, 2, -3));
  ExpectNear(math::LookRotation(dir) * math::Forward, dir);
  // Straight up still gives a valid rotation.
  ExpectNear(math::LookRotation({0, 1, 0}) * math::Forward, {0, 1, 0});
  // A zero vector has no direction to normalise; the result leaves forward unturned.
  ExpectNear(math::LookRotation({0, 0, 0}) * math::Forward, {0, 0, 1});
}

TEST(Math, AngleHelpers) {
  // The short way from 350 to 10 crosses 0 and is +20, not -340. LerpAngle adds half of it to 350
  // and does not wrap the 360 to 0.
  EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(math::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(math::LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(math::MoveTowards(0.f, 10.f, 3.f), 3.f);
  EXPECT_FLOAT_EQ(math::MoveTowards(9.f, 10.f, 3.f), 10.f);
  EXPECT_NEAR(math::Angle(Vector3(1, 0, 0), Vector3(0, 0, 1)), 90.f, 1e-4f);
  EXPECT_NEAR(math::Angle(math::Euler(0, 0, 0), math::Euler(0, 60, 0)), 60.f, 1e-3f);
  ExpectNear(math::Slerp(math::Euler(0, 0, 0), math::Euler(0, 90, 0), 0.5f) * math::Forward,
             glm::normalize(Vector3(1, 0, 1)));
}

TEST(Math, SmoothDampReachesWithoutOvershoot) {
  float v = 0.f, x = 0.f;
  float highest = 0.f;
  for (int i = 0; i < 300; ++i) {
    // v carries the speed from one step to the next, so the same variable must go into each call.
    // The 300 steps cover 5 seconds.
    x = math::SmoothDamp(x, 10.f, v, 0.3f, 1.f / 60.f);
    highest = std::max(highest, x);
  }
  EXPECT_NEAR(x, 10.f, 1e-3f);
  EXPECT_LE(highest, 10.f);
}
