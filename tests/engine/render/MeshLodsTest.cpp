// Levels of detail: a detailed mesh gets simpler levels with fewer triangles that keep its
// shape; a small one keeps one level; the level drawn follows the size on screen.
#include "engine/render/detail/MeshLods.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Mesh.h"

namespace mc::detail {
namespace {

TEST(MeshLods, ADetailedMeshGetsSimplerLevelsOfTheSameShape) {
  Mesh::Ptr ball = Mesh::Sphere(1.f, 48);
  const std::size_t triangles = ball->indices.size() / 3;
  ASSERT_GE(triangles, kLodMinTriangles);
  MeshLods lods = BuildLods(ball->vertices, ball->indices);
  ASSERT_GE(lods.levels.size(), 2u);
  // The full level is every triangle, in a new order.
  EXPECT_EQ(lods.levels[0].count, ball->indices.size());
  for (std::size_t i = 1; i < lods.levels.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(lods.levels[i].count, lods.levels[i - 1].count * kKeepRatio);
    EXPECT_GT(lods.levels[i].count, 0u);
    // Still a ball of radius 1: the vertices it keeps span it whole.
    Vector3 lo{1e9f}, hi{-1e9f};
    for (std::uint32_t k = 0; k < lods.levels[i].count; ++k) {
      std::uint32_t v = lods.indices[lods.levels[i].first + k];
      ASSERT_LT(v, ball->vertices.size());
      lo = glm::min(lo, ball->vertices[v].position);
      hi = glm::max(hi, ball->vertices[v].position);
    }
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(lo[a], -1.f, 0.1f);
      EXPECT_NEAR(hi[a], 1.f, 0.1f);
    }
  }
}

TEST(MeshLods, ASmallMeshKeepsOneLevel) {
  for (const Mesh::Ptr& m : {Mesh::Box(), Mesh::Cylinder(0.5f, 1.f, 10)}) {
    SCOPED_TRACE(m->indices.size() / 3);
    ASSERT_LT(m->indices.size() / 3, kLodMinTriangles);
    MeshLods lods = BuildLods(m->vertices, m->indices);
    ASSERT_EQ(lods.levels.size(), 1u);
    EXPECT_EQ(lods.levels[0].count, m->indices.size());
    std::vector<std::uint32_t> a = m->indices, b = lods.indices;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << "the same triangles' corners, reordered";
  }
}

// A joined mesh keeps each part's triangles in its own range of the full level, so a view can
// draw some parts; a mesh not joined from parts lists none.
TEST(MeshLods, EachPartOfAJoinedMeshKeepsItsTrianglesTogether) {
  Mesh::Ptr ball = Mesh::Sphere(1.f, 24), box = Mesh::Box();
  std::vector<MeshVertex> vertices = ball->vertices;
  std::vector<std::uint32_t> indices = ball->indices;
  const auto boxBase = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), box->vertices.begin(), box->vertices.end());
  for (std::uint32_t i : box->indices) indices.push_back(boxBase + i);
  const std::vector<std::uint32_t> ends = {static_cast<std::uint32_t>(ball->indices.size()),
                                           static_cast<std::uint32_t>(indices.size())};
  MeshLods joined = BuildLods(vertices, indices, &ends);
  ASSERT_EQ(joined.parts.size(), 2u);
  EXPECT_EQ(joined.levels[0].count, indices.size());
  for (std::size_t p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    const MeshLods::Level& part = joined.parts[p];
    EXPECT_EQ(part.count, p == 0 ? ball->indices.size() : box->indices.size());
    for (std::uint32_t k = 0; k < part.count; ++k) {
      const std::uint32_t v = joined.indices[part.first + k];
      EXPECT_EQ(v >= boxBase, p == 1) << "index " << k << " belongs to the other part";
    }
  }
  EXPECT_TRUE(BuildLods(vertices, indices).parts.empty());
}

TEST(MeshLods, TheLevelDrawnFollowsTheSizeOnScreen) {
  struct Case {
    float pixels;
    std::size_t levels;
    int lod;
  } cases[] = {{400.f, 3, 0},
               {kLodPixels[0], 3, 0},
               {kLodPixels[0] - 1.f, 3, 1},
               {kLodPixels[1], 3, 1},
               {kLodPixels[1] - 1.f, 3, 2},
               {2.f, 3, 2},
               {2.f, 2, 1},
               {2.f, 1, 0},
               {400.f, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixels << " px, " << c.levels << " levels");
    EXPECT_EQ(LodFor(c.pixels, c.levels), c.lod);
  }
}

}  // namespace
}  // namespace mc::detail
