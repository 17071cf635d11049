// The game's own questions to the mesh: paths around scenery, the closest floor, rays along it.
#include <cmath>

#include "tests/engine/nav/NavFixture.h"

namespace mc::test {
namespace {

// Horizontal distance from p to the segment a-b.
float SegmentToPoint(const Vector3& a, const Vector3& b, const Vector3& p) {
  const Vector2 a2{a.x, a.z}, b2{b.x, b.z}, p2{p.x, p.z};
  const Vector2 ab = b2 - a2;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0.f ? std::clamp(glm::dot(p2 - a2, ab) / len2, 0.f, 1.f) : 0.f;
  return glm::distance(a2 + ab * t, p2);
}

using NavQueryTest = NavTest;

TEST_F(NavQueryTest, APathGoesAroundABuildingAndStraightOverOpenGround) {
  // Open ground first, then the same walk with a building put in the way.
  for (bool building : {false, true}) {
    SCOPED_TRACE(building ? "a building in the way" : "open ground");
    GameObject* block = building ? Building() : nullptr;
    ASSERT_EQ(Bake().source, NavMeshSystem::Source::Built);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-15, 0, 0}, {15, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(path.corners.front().x, -15.f, 0.3f);
    EXPECT_NEAR(path.corners.back().x, 15.f, 0.3f);
    if (!block) {
      EXPECT_EQ(path.corners.size(), 2u);
      EXPECT_NEAR(path.Length(), 30.f, 0.3f);
      continue;
    }
    // Round a corner, never through the block nor closer to it than the agent's radius.
    EXPECT_GE(path.corners.size(), 3u);
    EXPECT_GT(path.Length(), 31.f);
    EXPECT_LT(path.Length(), 36.f);
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
      for (int k = 0; k <= 50; ++k) {
        const Vector3 p = glm::mix(path.corners[i - 1], path.corners[i], k / 50.f);
        EXPECT_GE(DistanceToFootprint(p, block), settings.agentRadius - settings.cellSize)
            << "segment " << i << " at " << p.x << ", " << p.z;
      }
      EXPECT_GT(SegmentToPoint(path.corners[i - 1], path.corners[i], {0, 0, 0}), 5.f);
    }
  }
}

TEST_F(NavQueryTest, TheClosestFloorIsFoundWithinReachOnly) {
  Building();
  Bake();
  struct Case {
    const char* name;
    Vector3 at;
    float maxDistance;
    bool found;
    float distance;
  };
  const Case cases[] = {
      {"standing on the ground", {-12, 0, 3}, 1.f, true, 0.f},
      {"half a metre above it", {-12, 0.5f, 3}, 1.f, true, 0.5f},
      {"three metres up, looking one metre", {-12, 3, 3}, 1.f, false, 0.f},
      {"three metres up, looking four", {-12, 3, 3}, 4.f, true, 3.f},
      {"inside the building", {0, 0.1f, 0}, 1.f, false, 0.f},
      {"against its wall: pushed out by the radius", {-5.1f, 0, 0}, 1.f, true, 0.5f},
      {"beyond the edge of the ground", {30, 0, 0}, 1.f, false, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition(c.at, hit, c.maxDistance), c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (c.found) {
      EXPECT_NEAR(hit.distance, c.distance, 0.3f);
    }
  }
}

TEST_F(NavQueryTest, ARayAlongTheFloorStopsAtWallsAndPassesOpenGround) {
  Building();
  Bake();
  NavMeshHit hit;
  // Into the building's side: stopped a radius short of the wall, the wall facing back.
  EXPECT_TRUE(NavMesh::Raycast({-15, 0, 0}, {15, 0, 0}, hit));
  EXPECT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.x, -5.f - settings.agentRadius, 0.35f);
  EXPECT_NEAR(hit.normal.x, -1.f, 0.05f);
  EXPECT_NEAR(hit.distance, 10.f - settings.agentRadius, 0.35f);
  // Past it, beside the building: clear, ending at the target.
  EXPECT_FALSE(NavMesh::Raycast({-15, 0, 8}, {15, 0, 8}, hit));
  EXPECT_FALSE(hit.hit);
  EXPECT_NEAR(hit.position.x, 15.f, 0.05f);
  EXPECT_NEAR(hit.position.y, 0.f, 0.25f);
  // From off the mesh: stopped at once.
  EXPECT_TRUE(NavMesh::Raycast({30, 0, 0}, {15, 0, 0}, hit));
  EXPECT_FALSE(hit.hit);
}

TEST_F(NavQueryTest, WithoutAMeshQueriesFindNothing) {
  NavMeshHit hit;
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 5.f));
  EXPECT_FALSE(NavMesh::CalculatePath({-15, 0, 0}, {15, 0, 0}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(NavMesh::Raycast({-15, 0, 0}, {15, 0, 0}, hit));
}

TEST_F(NavQueryTest, AWalledOffPlaceGivesAPartialPathToTheNearestReachablePoint) {
  // A pen of four walls around (10, 0, 10).
  Box("North", {10, 1.5f, 14}, {9, 3, 1});
  Box("South", {10, 1.5f, 6}, {9, 3, 1});
  Box("East", {14, 1.5f, 10}, {1, 3, 9});
  Box("West", {6, 1.5f, 10}, {1, 3, 9});
  Bake();
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, -10}, {10, 0, 10}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  EXPECT_GT(glm::distance(path.corners.back(), Vector3{10, 0, 10}), 3.f);
  EXPECT_LT(glm::distance(path.corners.back(), Vector3{10, 0, 10}), 6.f);
}

}  // namespace
}  // namespace mc::test
