// Procedural meshes are closed, wind outward and have sensible bounds; the same recipe built
// twice (each person of a kind) is one shared mesh while anything holds it.
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

namespace mc {
namespace {

// Signed volume from the triangles (divergence theorem): positive when they wind outward.
float Volume(const Mesh& m) {
  // Summed in double, so the many small terms of both signs lose little precision before the total
  // is narrowed to float.
  double v = 0;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vector3& a = m.vertices[m.indices[i]].position;
    const Vector3& b = m.vertices[m.indices[i + 1]].position;
    const Vector3& c = m.vertices[m.indices[i + 2]].position;
    // The signed volume of the tetrahedron from the origin to this triangle. On a closed mesh the
    // parts outside the surface cancel, so the origin need not lie inside it.
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

TEST(MeshTest, PrimitivesEncloseTheirVolumeWithOutwardWinding) {
  constexpr float pi = 3.14159265f;
  // `tolerance` is a fraction of `volume`, leaving room for flat facets on round shapes; `radius`
  // is that of the bounding sphere. For the box it is half the diagonal: sqrt(4 + 9 + 16) / 2.
  struct Case {
    const char* name;
    Mesh::Ptr mesh;
    float volume;
    float tolerance;
    float radius;
  } cases[] = {
      {"box", Mesh::Box({2, 3, 4}), 24.f, 1e-3f, std::sqrt(29.f) / 2},
      {"sphere", Mesh::Sphere(1.f, 32), 4.f / 3 * pi, 0.05f, 1.f},
      {"cylinder", Mesh::Cylinder(1.f, 2.f, 64), 2 * pi, 0.05f, std::sqrt(2.f)},
      {"capsule", Mesh::Capsule(0.5f, 2.f, 32), pi * 0.25f * 1.f + 4.f / 3 * pi * 0.125f, 0.05f,
       1.f},
      // A 1.5 cube grown by a 0.25 ball: cube, face slabs, edge quarter-cylinders, corners.
      {"rounded box", Mesh::RoundedBox({2, 2, 2}, 0.25f, 4),
       3.375f + 6 * 2.25f * 0.25f + 3 * pi * 0.0625f * 1.5f + 4.f / 3 * pi * 0.015625f, 0.01f,
       0.75f * std::sqrt(3.f) + 0.25f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Checked first because Volume() silently skips an incomplete last triangle.
    ASSERT_EQ(c.mesh->indices.size() % 3, 0u);
    EXPECT_NEAR(Volume(*c.mesh), c.volume, c.volume * c.tolerance);
    EXPECT_NEAR(c.mesh->boundsRadius(), c.radius, 0.05f);
    for (auto& v : c.mesh->vertices) EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-3f);
  }
  // A flat sheet through the origin makes only flat tetrahedra, so it adds up to nothing.
  EXPECT_NEAR(Volume(*Mesh::Plane(2, 2)), 0.f, 1e-6f);
}

TEST(MeshTest, CombinePlacesPartsAndKeepsMirroredPartsOutward) {
  Matrix4 right = glm::translate(Matrix4{1.f}, Vector3{2, 0, 0});
  // The scale applies first, so the box is mirrored about its own centre and then moved to x = -2.
  // Mirroring reverses the winding: if Combine left it so, this box would count as -1 and the
  // total would be 0, not 2.
  Matrix4 mirrored = glm::scale(glm::translate(Matrix4{1.f}, Vector3{-2, 0, 0}), Vector3{-1, 1, 1});
  auto m = Mesh::Combine({{Mesh::Box(), right}, {Mesh::Box(), mirrored}});
  EXPECT_NEAR(Volume(*m), 2.f, 1e-3f);
  EXPECT_NEAR(m->boundsCenter().x, 0.f, 1e-5f);
  EXPECT_NE(m->id(), Mesh::Box()->id());
  EXPECT_EQ(Mesh::Box()->id(), Mesh::Box()->id()) << "unit primitives are shared";
}

TEST(MeshTest, TheSameRecipeIsOneSharedMeshAndAnotherIsNot) {
  struct Case {
    const char* what;
    Mesh::Ptr (*make)(float);
  } cases[] = {
      {"box",
       [](float s) {
         return Mesh::Box({s, 1.f, 2.f});
       }},
      {"sphere", [](float s) { return Mesh::Sphere(s, 10); }},
      {"capsule", [](float s) { return Mesh::Capsule(0.2f, s + 1.f, 10); }},
      {"cylinder", [](float s) { return Mesh::Cylinder(s, 1.f, 10); }},
      {"rounded box",
       [](float s) {
         return Mesh::RoundedBox({s, 1.f, 1.f}, 0.1f, 2);
       }},
      {"combined",
       [](float s) {
         return Mesh::Combine(
             {{Mesh::Box({1.f, 2.f, 3.f}), glm::translate(Matrix4{1.f}, {s, 0, 0})},
              {Mesh::Sphere(0.3f, 8), Matrix4{1.f}}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mesh::Ptr a = c.make(0.7f), b = c.make(0.7f), other = c.make(0.8f);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), other.get());
    EXPECT_NE(a->vertices.front().position, other->vertices.front().position);
  }
}

TEST(MeshTest, AMeshNothingHoldsIsKeptForTheNextSceneAndThenLetGo) {
  // Nothing holds it: a reload asking for it soon after finds the same mesh.
  const std::uint64_t first = Mesh::Sphere(0.123f, 9)->id();
  auto makeOthers = [](int count, float from) {
    for (int i = 0; i < count; ++i) Mesh::Box({from + static_cast<float>(i) * 1e-3f, 1.f, 1.f});
  };
  makeOthers(Mesh::kMeshesMadeBetweenSweeps - 1, 10.f);
  EXPECT_EQ(Mesh::Sphere(0.123f, 9)->id(), first);
  // Asked for again, it survives the next sweep too; once it is not asked for, it goes (a
  // later level's meshes are its own).
  makeOthers(Mesh::kMeshesMadeBetweenSweeps, 20.f);
  EXPECT_EQ(Mesh::Sphere(0.123f, 9)->id(), first);
  makeOthers(2 * Mesh::kMeshesMadeBetweenSweeps + 1, 30.f);
  EXPECT_NE(Mesh::Sphere(0.123f, 9)->id(), first);

  // While something holds it, no sweep lets it go.
  Mesh::Ptr held = Mesh::Sphere(0.321f, 9);
  makeOthers(3 * Mesh::kMeshesMadeBetweenSweeps, 40.f);
  EXPECT_EQ(Mesh::Sphere(0.321f, 9)->id(), held->id());
}

}  // namespace
}  // namespace mc
