#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/motion/LaneLoops.h"
#include "engine/motion/Path.h"

using namespace mc;

namespace {

// The city's street grid: six streets each way, 14 m wide, a basin cutting the streets over it.
StreetGrid City(bool withWater) {
  StreetGrid g;
  g.alongZ = g.alongX = {-150, -90, -30, 30, 90, 150};
  g.width = 14.f;
  if (withWater) g.cuts.push_back({40, 98, 140, 142});
  return g;
}

bool OnAStreet(const StreetGrid& g, const Vector3& p) {
  const float half = g.width / 2 + 1e-3f;
  for (float x : g.alongZ)
    if (std::fabs(p.x - x) <= half) return true;
  for (float z : g.alongX)
    if (std::fabs(p.z - z) <= half) return true;
  return false;
}

// Offset from the nearest street centre line running the way of `dir`, towards the driver's
// right (+X right, +Z forward: the right of a car heading +Z is +X). Positive on the right.
float RightOffset(const StreetGrid& g, const Vector3& p, const Vector3& dir) {
  const Vector3 right{dir.z, 0.f, -dir.x};
  const bool alongX = std::fabs(dir.x) > std::fabs(dir.z);
  const auto& centres = alongX ? g.alongX : g.alongZ;
  const float at = alongX ? p.z : p.x;
  float centre = centres[0];
  for (float c : centres)
    if (std::fabs(at - c) < std::fabs(at - centre)) centre = c;
  Vector3 fromCentre = alongX ? Vector3{0, 0, p.z - centre} : Vector3{p.x - centre, 0, 0};
  return glm::dot(fromCentre, right);
}

// Checks a loop the way a car would drive it: on the streets and on the right, all round.
void ExpectDrivable(const StreetGrid& g, const std::vector<Vector3>& loop) {
  ASSERT_GE(loop.size(), 8u);
  Path path(loop, true, Path::Curve::CatmullRom);
  int straight = 0;
  for (float d = 0.f; d < path.length(); d += 0.5f) {
    const Vector3 p = path.PositionAt(d), dir = path.DirectionAt(d);
    ASSERT_TRUE(OnAStreet(g, p)) << "off the street at " << p.x << "," << p.z;
    // Along the straights the car keeps to the middle of its own lane.
    if (std::max(std::fabs(dir.x), std::fabs(dir.z)) > 0.9999f) {
      ++straight;
      ASSERT_NEAR(RightOffset(g, p, dir), g.width / 4, 0.02f) << "at " << p.x << "," << p.z;
    }
  }
  EXPECT_GT(straight * 0.5f, path.length() * 0.6f);  // mostly straights, short turns
  // The loop closes on a straight: the last point leads on to the first along one street.
  const Vector3 closing = loop.front() - loop.back();
  EXPECT_LT(std::min(std::fabs(closing.x), std::fabs(closing.z)), 1e-3f);
}

// Sum of the turns along the loop: -360 clockwise seen from above, +360 anticlockwise.
float Winding(const std::vector<Vector3>& loop) {
  float total = 0.f;
  const std::size_t n = loop.size();
  for (std::size_t i = 0; i < n; ++i) {
    Vector3 a = loop[(i + 1) % n] - loop[i], b = loop[(i + 2) % n] - loop[(i + 1) % n];
    // The turn from a to b about +Y, positive for a left turn.
    total += std::atan2(a.z * b.x - a.x * b.z, a.x * b.x + a.z * b.z) * -math::Rad2Deg;
  }
  return total;
}

}  // namespace

TEST(LaneLoops, EveryBlockHasALoopEachWayOnTheRightOfItsStreets) {
  StreetGrid g = City(false);
  auto loops = BlockLaneLoops(g);
  ASSERT_EQ(loops.size(), 5u * 5u * 2u);
  for (const auto& loop : loops) ExpectDrivable(g, loop);
}

TEST(LaneLoops, RightLoopsTurnRightInsideTheBlockAndLeftLoopsTurnLeftRoundIt) {
  StreetGrid g = City(false);
  auto right = LaneLoop(g, 2, 3, 2, 3, LaneTurn::Right);
  auto left = LaneLoop(g, 2, 3, 2, 3, LaneTurn::Left);
  EXPECT_NEAR(Winding(right), -360.f, 1.f);
  EXPECT_NEAR(Winding(left), 360.f, 1.f);
  for (const auto& p : right) {  // inside the rectangle of streets at -30 and 30
    EXPECT_LT(std::fabs(p.x), 30.f);
    EXPECT_LT(std::fabs(p.z), 30.f);
  }
  bool outside = false;
  for (const auto& p : left) outside |= std::fabs(p.x) > 30.f || std::fabs(p.z) > 30.f;
  EXPECT_TRUE(outside);
  // A loop round several blocks passes the crossings on its way.
  auto big = LaneLoop(g, 0, 5, 0, 5, LaneTurn::Right);
  ExpectDrivable(g, big);
  g.height = 0.3f;
  for (const auto& p : LaneLoop(g, 0, 1, 0, 1, LaneTurn::Left)) EXPECT_FLOAT_EQ(p.y, 0.3f);
}

TEST(LaneLoops, NoLaneCrossesTheWaterAndTheBlocksBesideItKeepTheirs) {
  StreetGrid g = City(true);
  // Only the street at x = 90 runs through the basin: the two blocks on it between z = 90 and
  // z = 150 lose their loops; the blocks just below the basin keep theirs.
  EXPECT_TRUE(LaneLoop(g, 3, 4, 4, 5, LaneTurn::Right).empty());
  EXPECT_TRUE(LaneLoop(g, 4, 5, 4, 5, LaneTurn::Left).empty());
  EXPECT_FALSE(LaneLoop(g, 3, 4, 3, 4, LaneTurn::Left).empty());
  EXPECT_FALSE(LaneLoop(g, 4, 5, 3, 4, LaneTurn::Right).empty());
  EXPECT_FALSE(LaneLoop(g, 2, 3, 4, 5, LaneTurn::Left).empty());
  auto loops = BlockLaneLoops(g);
  EXPECT_EQ(loops.size(), 5u * 5u * 2u - 4u);
  for (const auto& loop : loops) {
    Path path(loop, true, Path::Curve::CatmullRom);
    for (float d = 0.f; d < path.length(); d += 0.5f) {
      Vector3 p = path.PositionAt(d);
      ASSERT_FALSE(p.x > 40 && p.x < 140 && p.z > 98 && p.z < 142) << p.x << "," << p.z;
    }
  }
}

TEST(LaneLoops, RefusesRectanglesThatAreNotThere) {
  StreetGrid g = City(false);
  EXPECT_TRUE(LaneLoop(g, 2, 2, 0, 1, LaneTurn::Right).empty());  // no width
  EXPECT_TRUE(LaneLoop(g, 3, 2, 0, 1, LaneTurn::Right).empty());
  EXPECT_TRUE(LaneLoop(g, 0, 6, 0, 1, LaneTurn::Right).empty());  // past the last street
  EXPECT_TRUE(LaneLoop(g, -1, 1, 0, 1, LaneTurn::Left).empty());
  StreetGrid tight = g;
  tight.alongZ = {0.f, 15.f};  // crossings that touch leave no room to turn
  EXPECT_TRUE(LaneLoop(tight, 0, 1, 0, 1, LaneTurn::Left).empty());
  tight.alongZ = {0.f, 20.f};
  EXPECT_FALSE(LaneLoop(tight, 0, 1, 0, 1, LaneTurn::Left).empty());
  // Streets given in any order are taken by position.
  StreetGrid shuffled = g;
  shuffled.alongZ = {30, -150, 150, -30, 90, -90};
  EXPECT_EQ(LaneLoop(shuffled, 2, 3, 2, 3, LaneTurn::Right),
            LaneLoop(g, 2, 3, 2, 3, LaneTurn::Right));
}
