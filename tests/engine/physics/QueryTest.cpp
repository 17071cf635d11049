// Queries: rays, lines, sphere and capsule casts, overlaps; masks, distance, order, triggers.
#include <algorithm>

#include "tests/engine/physics/PhysicsFixture.h"

namespace mc::test {
namespace {

// Along +z from the origin: a trigger at 2 (layer 0), a wall at 5 (layer 0), a wall at 10
// (layer 10), a ball body at 15 (layer 13). Each is 1 m thick along z.
class QueryTest : public PhysicsTest {
 protected:
  QueryTest() {
    trigger = Box("Zone", {0, 0, 2}, {4, 4, 1});
    trigger->GetComponent<Collider>()->SetIsTrigger(true);
    near = Box("NearWall", {0, 0, 5}, {4, 4, 1});
    far = Box("FarWall", {0, 0, 10}, {4, 4, 1}, 10);
    ball = Ball("Ball", {0, 0, 15}, 0.5f, 13);
    ball->SetUseGravity(false);
  }
  GameObject* trigger;
  GameObject* near;
  GameObject* far;
  Rigidbody* ball;
};

TEST_F(QueryTest, RaycastFindsTheFirstHitOnTheMaskWithinDistance) {
  using Q = QueryTriggerInteraction;
  struct Case {
    const char* name;
    int mask;
    float maxDistance;
    Q triggers;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  const Case cases[] = {
      {"everything, triggers too", Physics::AllLayers, Physics::Infinity, Q::UseGlobal, "Zone",
       1.5f},
      {"triggers ignored", Physics::AllLayers, Physics::Infinity, Q::Ignore, "NearWall", 4.5f},
      {"only layer 10", 1 << 10, Physics::Infinity, Q::Collide, "FarWall", 9.5f},
      {"layers 10 and 13", (1 << 10) | (1 << 13), 100.f, Q::Collide, "FarWall", 9.5f},
      {"only layer 13", 1 << 13, 100.f, Q::Collide, "Ball", 14.5f},
      {"too short for the wall", 1 << 10, 9.f, Q::Collide, nullptr, 0},
      {"just long enough", 1 << 10, 9.6f, Q::Collide, "FarWall", 9.5f},
      {"empty layer", 1 << 20, Physics::Infinity, Q::Collide, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask, c.triggers);
    EXPECT_EQ(found, c.expected != nullptr);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, c.triggers), found);
    if (!found || !c.expected) continue;
    EXPECT_EQ(hit.gameObject()->name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
  }
  // The global switch decides for UseGlobal.
  Physics::SetQueriesHitTriggers(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), near);
  // A direction that is not unit length still measures distance in metres.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 7}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction, no hit";
}

TEST_F(QueryTest, RaycastAllGivesOneHitPerColliderSortedWhenAsked) {
  auto names = [](const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.gameObject()->name);
    return out;
  };
  auto sorted = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.f, Physics::AllLayers,
                                    QueryTriggerInteraction::Collide, true);
  EXPECT_EQ(names(sorted), (std::vector<std::string>{"Zone", "NearWall", "FarWall", "Ball"}));
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                             [](auto& a, auto& b) { return a.distance < b.distance; }));
  EXPECT_EQ(sorted.back().rigidbody.get(), ball);

  // Unsorted: the same hits in some order; sorting them afterwards gives the sorted list.
  auto loose = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.f, Physics::AllLayers,
                                   QueryTriggerInteraction::Collide, false);
  ASSERT_EQ(loose.size(), 4u);
  Physics::SortByDistance(loose);
  EXPECT_EQ(names(loose), names(sorted));

  // Backwards from beyond the ball, shorter than the whole row.
  auto back = Physics::RaycastAll({0, 0, 20}, {0, 0, -1}, 11.f, Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore, true);
  EXPECT_EQ(names(back), (std::vector<std::string>{"Ball", "FarWall"}));
  EXPECT_NEAR(back[0].distance, 4.5f, 1e-3f);

  // A closed mesh is struck on its way in and out, but is one hit.
  GameObject* rock = GameObject::Create("Rock");
  rock->transform().SetPosition({0, 0, 30});
  rock->AddComponent<MeshCollider>()->SetMesh(
      {{-1, -1, -1},
       {1, -1, -1},
       {1, 1, -1},
       {-1, 1, -1},
       {-1, -1, 1},
       {1, -1, 1},
       {1, 1, 1},
       {-1, 1, 1}},
      {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
       3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5});
  auto rockHits = Physics::RaycastAll({0, 0, 25}, {0, 0, 1}, 10.f);
  ASSERT_EQ(rockHits.size(), 1u);
  EXPECT_NEAR(rockHits[0].distance, 4.f, 1e-3f);
}

TEST_F(QueryTest, SphereCastAllSweepsWidthAndRespectsMaskAndDistance) {
  // A post beside the path: a ray misses it, a 1 m sphere brushes it.
  GameObject* post = Box("Post", {0.9f, 0, 8}, {0.2f, 4, 0.2f});
  EXPECT_FALSE(Physics::Raycast({0, 0, 6.6f}, {0, 0, 1}, 1.5f, Physics::AllLayers,
                                QueryTriggerInteraction::Ignore));
  auto hits = Physics::SphereCastAll({0, 0, 6.6f}, 1.f, {0, 0, 1}, 1.5f, Physics::AllLayers,
                                     QueryTriggerInteraction::Ignore, true);
  ASSERT_EQ(hits.size(), 1u) << "FarWall is 1.9 away, past the 1.5 m sweep";
  EXPECT_EQ(hits[0].gameObject(), post);
  // The sphere touches the post's corner (0.8, 7.9) when its centre is at z = 7.3.
  EXPECT_NEAR(hits[0].distance, 0.7f, 0.02f);

  hits = Physics::SphereCastAll({0, 0, 6}, 1.f, {0, 0, 1}, 20.f, 1 << 10 | 1 << 13,
                                QueryTriggerInteraction::Ignore, true);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject(), far);
  EXPECT_NEAR(hits[0].distance, 2.5f, 0.01f) << "the sphere's front touches the wall 1 m early";
  EXPECT_EQ(hits[1].rigidbody.get(), ball);
  EXPECT_NEAR(hits[1].distance, 7.5f, 0.01f);

  RaycastHit first;
  ASSERT_TRUE(Physics::SphereCast({0, 0, 6}, 1.f, {0, 0, 1}, first, 20.f, 1 << 13));
  EXPECT_EQ(first.collider.get(), ball->GetComponent<Collider>());
  EXPECT_NEAR(first.point.z, 14.5f, 0.01f);
}

TEST_F(QueryTest, CapsuleCastLinecastAndOverlapSphere) {
  RaycastHit hit;
  // An upright capsule from y -1 to 1, radius 0.5, swept along +z.
  ASSERT_TRUE(Physics::CapsuleCast({0, -1, 0}, {0, 1, 0}, 0.5f, {0, 0, 1}, hit, 20.f,
                                   Physics::AllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.gameObject(), near);
  EXPECT_NEAR(hit.distance, 4.f, 0.01f);
  // Lying capsule passing under the walls (they reach down to y = -2).
  EXPECT_FALSE(Physics::CapsuleCast({-1, -3, 0}, {1, -3, 0}, 0.5f, {0, 0, 1}, hit, 20.f));

  EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 6}, hit, Physics::AllLayers,
                                QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.gameObject(), near);
  EXPECT_FALSE(
      Physics::Linecast({0, 0, 0}, {0, 0, 4}, Physics::AllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 4}));  // the trigger counts by default

  auto around = Physics::OverlapSphere({0, 0, 12.5f}, 2.f);
  std::vector<std::string> names;
  for (Collider* c : around) names.push_back(c->gameObject()->name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Ball", "FarWall"}));
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 12.5f}, 2.f, 1 << 13).size(), 1u);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 12.5f}, 0.4f).empty());
  EXPECT_EQ(
      Physics::OverlapSphere({0, 0, 2}, 0.1f, Physics::AllLayers, QueryTriggerInteraction::Ignore)
          .size(),
      0u);
}

TEST_F(QueryTest, QueriesFollowObjectsMovedLayersChangedAndCollidersRemoved) {
  using Q = QueryTriggerInteraction;
  RaycastHit hit;
  near->transform().SetPosition({0, 0, 3});
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, 1, Q::Ignore));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

  // After a frame no explicit sync is needed.
  near->transform().SetPosition({0, 0, 6});
  tw.Frame();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, 1, Q::Ignore));
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);

  near->layer = 11;
  tw.Frame();
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 8}, hit, 8.f, 1, Q::Ignore));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 8}, hit, 8.f, 1 << 11, Q::Ignore));

  near->GetComponent<Collider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 8}, hit, 8.f, Physics::AllLayers, Q::Ignore));
  near->GetComponent<Collider>()->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 8}, hit, 8.f, Physics::AllLayers, Q::Ignore));

  // A hit kept past its object's destruction reads as empty.
  Destroy(near);
  tw.Frame();
  EXPECT_FALSE(hit.collider);
  EXPECT_EQ(hit.gameObject(), nullptr);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 8}, hit, 8.f, Physics::AllLayers, Q::Ignore));

  // Growing a collider takes effect at once.
  far->GetComponent<BoxCollider>()->SetSize({4, 4, 5});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, Physics::AllLayers, Q::Ignore));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

using InsideTest = PhysicsTest;

TEST_F(InsideTest, RaysStartingInsideAColliderDoNotReportIt) {
  GameObject* hero = GameObject::Create("Hero");
  hero->transform().SetPosition({0, 1, 0});
  auto* capsule = hero->AddComponent<CapsuleCollider>();
  capsule->SetCenter({0, 0.9f, 0});
  capsule->SetHeight(1.8f);
  capsule->SetRadius(0.3f);
  hero->AddComponent<Rigidbody>()->SetUseGravity(false);
  Box("Crate", {5, 0, 0}, {2, 2, 2});
  GameObject* ball = GameObject::Create("Ball");
  ball->transform().SetPosition({-5, 0, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(1.f);
  Ground();
  RaycastHit hit;
  // Down from the capsule's middle: the ground, not the capsule itself.
  ASSERT_TRUE(Physics::Raycast({0, 1.9f, 0}, {0, -1, 0}, hit, 3.f));
  EXPECT_EQ(hit.gameObject()->name, "Ground");
  EXPECT_NEAR(hit.distance, 1.9f, 1e-3f);
  for (Vector3 from : {Vector3(5, 0.5f, 0), Vector3(-5, 0.5f, 0)}) {
    SCOPED_TRACE(from.x);
    EXPECT_TRUE(Physics::RaycastAll(from, {0, 0, 1}, 5.f).empty());
    EXPECT_FALSE(Physics::SphereCast(from, 0.1f, {0, 0, 1}, hit, 5.f));
    EXPECT_FALSE(Physics::CapsuleCast(from, from + Vector3(0, 0.2f, 0), 0.1f, {0, 0, 1}, hit, 5.f));
    // An all-hits sweep lists what it starts in, at distance 0, facing back along the sweep.
    auto all = Physics::SphereCastAll(from, 0.1f, {0, 0, 1}, 5.f);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].distance, 0.f);
    EXPECT_EQ(all[0].point, Vector3(0.f));
    EXPECT_EQ(all[0].normal, Vector3(0, 0, -1));
  }
  // Sweeping out of the capsule down onto the ground finds the ground only.
  ASSERT_TRUE(Physics::SphereCast({0, 1.9f, 0}, 0.2f, {0, -1, 0}, hit, 5.f));
  EXPECT_EQ(hit.gameObject()->name, "Ground");
  EXPECT_NEAR(hit.distance, 1.7f, 1e-2f);
}

TEST_F(InsideTest, BoundsCoverTheTurnedAndScaledShape) {
  GameObject* box = Box("Box", {1, 2, 3}, {2, 1, 1});
  box->transform().SetRotation(math::Euler(0, 90, 0));  // its x now runs along world z
  box->transform().SetLocalScale({1, 2, 1});
  Bounds b = box->GetComponent<Collider>()->bounds();
  EXPECT_NEAR(b.center.y, 2.f, 1e-4f);
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
  EXPECT_NEAR(b.extents.y, 1.f, 1e-4f);
  EXPECT_NEAR(b.extents.z, 1.f, 1e-4f);
  GameObject* ball = GameObject::Create("Ball");
  auto* sphere = ball->AddComponent<SphereCollider>();
  sphere->SetCenter({0, 1, 0});
  sphere->SetRadius(0.5f);
  ball->transform().SetLocalScale(Vector3(3.f));
  b = sphere->bounds();
  EXPECT_NEAR(b.center.y, 3.f, 1e-4f);
  EXPECT_NEAR(b.extents.x, 1.5f, 1e-4f);
  EXPECT_TRUE(b.Contains({0, 4.4f, 0}));
  EXPECT_FALSE(b.Contains({0, 4.6f, 0}));
}

}  // namespace
}  // namespace mc::test
