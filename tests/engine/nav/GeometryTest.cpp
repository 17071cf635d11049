// What the mesh is built from: which colliders count as scenery, and how their shapes become
// triangles an agent can stand on.
#include "engine/nav/NavMeshGeometry.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

// The triangles a single collider set up by `make` under an (inactive) root adds.
std::size_t TrianglesOf(void (*make)(GameObject* root)) {
  TestWorld tw;
  GameObject* root = GameObject::Create("Root");
  root->SetActive(false);  // scenery is collected while its scene is built, switched off
  make(root);
  const std::size_t n = NavMeshGeometry::FromStaticColliders({root}, 1u).triangleCount();
  tw.world.Shutdown();
  return n;
}

GameObject* Child(GameObject* root, const char* name = "Child") {
  return GameObject::Create(name, &root->transform());
}

TEST(NavMeshGeometryTest, OnlyStaticSolidCollidersOnTheMaskedLayersCount) {
  struct Case {
    const char* name;
    void (*make)(GameObject*);
    bool counts;
  };
  const Case cases[] = {
      {"a box", [](GameObject* r) { Child(r)->AddComponent<BoxCollider>(); }, true},
      {"a box on the root itself", [](GameObject* r) { r->AddComponent<BoxCollider>(); }, true},
      {"a trigger",
       [](GameObject* r) { Child(r)->AddComponent<BoxCollider>()->SetIsTrigger(true); }, false},
      {"a box on another layer",
       [](GameObject* r) {
         GameObject* c = Child(r);
         c->layer = 9;
         c->AddComponent<BoxCollider>();
       },
       false},
      {"a box that moves with a body",
       [](GameObject* r) {
         GameObject* c = Child(r);
         c->AddComponent<Rigidbody>();
         Child(c)->AddComponent<BoxCollider>();
       },
       false},
      {"a box under a switched-off body",
       [](GameObject* r) {
         GameObject* c = Child(r);
         c->AddComponent<Rigidbody>()->SetEnabled(false);
         c->AddComponent<BoxCollider>();
       },
       true},
      {"a box under a switched-off child",
       [](GameObject* r) {
         GameObject* c = Child(r);
         c->SetActive(false);
         Child(c)->AddComponent<BoxCollider>();
       },
       false},
      {"a disabled box",
       [](GameObject* r) { Child(r)->AddComponent<BoxCollider>()->SetEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TrianglesOf(c.make), c.counts ? 12u : 0u);
  }
}

TEST(NavMeshGeometryTest, ShapesBecomeClosedSurfacesFacingOutwards) {
  TestWorld tw;
  GameObject* root = GameObject::Create("Root");
  GameObject* box = Child(root, "Box");
  box->transform().SetPositionAndRotation({3, 1, -2}, math::Euler(0, 30, 0));
  box->transform().SetLocalScale({2, 1, 1});
  box->AddComponent<BoxCollider>()->SetSize({1, 2, 3});
  GameObject* ball = Child(root, "Ball");
  ball->transform().SetPosition({-4, 1, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(1.f);
  GameObject* pill = Child(root, "Pill");
  pill->transform().SetPosition({0, 1, 6});
  auto* capsule = pill->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.5f);
  capsule->SetHeight(3.f);
  capsule->SetDirection(0);

  const NavMeshGeometry g = NavMeshGeometry::FromStaticColliders({root}, 1u);
  // Every triangle faces away from the middle of the shape it belongs to; the box's top faces
  // up, and nothing lies outside the shapes' world boxes.
  int up = 0;
  for (std::size_t t = 0; t < g.triangleCount(); ++t) {
    const Vector3& a = g.vertices[g.indices[t * 3]];
    const Vector3& b = g.vertices[g.indices[t * 3 + 1]];
    const Vector3& c = g.vertices[g.indices[t * 3 + 2]];
    const Vector3 mid = (a + b + c) / 3.f;
    const Vector3 n = glm::cross(b - a, c - a);
    const Vector3 owner = mid.z > 3.f   ? Vector3{0, 1, 6}
                          : mid.x > 1.f ? Vector3{3, 1, -2}
                                        : Vector3{-4, 1, 0};
    EXPECT_GT(glm::dot(n, mid - owner), 0.f) << "triangle " << t;
    if (owner.x == 3.f && glm::normalize(n).y > 0.99f) ++up;
  }
  EXPECT_EQ(up, 2);  // the two triangles of the box's top
  // The box keeps its turned footprint as solid; the round shapes do not.
  ASSERT_EQ(g.solids.size(), 1u);
  EXPECT_NEAR(g.solids[0].bottom, 0.f, 1e-4f);
  EXPECT_NEAR(g.solids[0].top, 2.f, 1e-4f);
  Vector3 lo, hi;
  g.Bounds(lo, hi);
  EXPECT_NEAR(lo.y, 0.f, 0.06f);  // the ball's poles, faceted from outside
  EXPECT_NEAR(hi.y, 2.f, 0.06f);
  // Round shapes are faceted from outside: they reach at least as far as the shape itself.
  EXPECT_GE(hi.z, 6.5f - 1e-4f);  // the capsule's side
  EXPECT_LT(hi.z, 6.56f);
  EXPECT_LE(lo.x, -5.f + 1e-4f);  // the ball
  EXPECT_GT(lo.x, -5.06f);
  tw.world.Shutdown();
}

TEST(NavMeshGeometryTest, ATiltedBoxHasNoSolidInsideAndMeshSurfacesFaceUp) {
  TestWorld tw;
  GameObject* root = GameObject::Create("Root");
  GameObject* ramp = Child(root, "Ramp");
  ramp->transform().SetRotation(math::Euler(20, 0, 0));
  ramp->AddComponent<BoxCollider>()->SetSize({4, 0.2f, 8});
  GameObject* sheet = Child(root, "Sheet");
  // Wound facing down: still floor from above.
  sheet->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
  const NavMeshGeometry g = NavMeshGeometry::FromStaticColliders({root}, 1u);
  EXPECT_TRUE(g.solids.empty());  // a ramp's inside is not carved: its top must stay floor
  ASSERT_EQ(g.triangleCount(), 13u);
  const std::size_t t = 12;
  const Vector3 n = glm::cross(g.vertices[g.indices[t * 3 + 1]] - g.vertices[g.indices[t * 3]],
                               g.vertices[g.indices[t * 3 + 2]] - g.vertices[g.indices[t * 3]]);
  EXPECT_GT(n.y, 0.f);
  tw.world.Shutdown();
}

TEST(NavMeshGeometryTest, TheFingerprintFollowsGeometryAndSettings) {
  NavMeshGeometry a;
  a.AddBox({0, 0, 0}, {2, 2, 2}, Quaternion{1, 0, 0, 0});
  NavMeshGeometry same = a;
  NavMeshGeometry moved;
  moved.AddBox({0.01f, 0, 0}, {2, 2, 2}, Quaternion{1, 0, 0, 0});
  NavMeshBuildSettings s;
  NavMeshBuildSettings wider = s;
  wider.agentRadius += 0.1f;
  EXPECT_EQ(a.Fingerprint(s), same.Fingerprint(s));
  EXPECT_NE(a.Fingerprint(s), moved.Fingerprint(s));
  EXPECT_NE(a.Fingerprint(s), a.Fingerprint(wider));
}

}  // namespace
}  // namespace mc::test
