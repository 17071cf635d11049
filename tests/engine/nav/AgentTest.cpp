// Agents walking the mesh: around buildings, off the mesh, past each other, stopping, turning,
// and following their object when something else moves it.
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "tests/engine/nav/NavFixture.h"

namespace mc::test {
namespace {

using NavAgentTest = NavTest;

bool Arrived(const NavMeshAgent* a, const Vector3& at, float within = 0.25f) {
  const Vector3 p = a->transform().position();
  return !a->pathPending() && !a->hasPath() && std::hypot(p.x - at.x, p.z - at.z) < within;
}

TEST_F(NavAgentTest, AnAgentWalksAroundABuildingWithoutEnteringIt) {
  GameObject* block = Building();
  Bake();
  NavMeshAgent* a = Agent("Walker", {-15, 0, 0});
  const Vector3 goal{15, 0, 0};
  ASSERT_TRUE(a->SetDestination(goal));
  float closest = std::numeric_limits<float>::infinity();
  const bool arrived = RunUntil(20.f, [&] {
    closest = std::min(closest, DistanceToFootprint(a->transform().position(), block));
    return Arrived(a, goal);
  });
  EXPECT_TRUE(arrived);
  EXPECT_GT(closest, 0.f) << "the agent went into the building";
  // It keeps its radius from the wall, less what the voxels round off.
  EXPECT_GE(closest, a->radius - settings.cellSize);
  EXPECT_NEAR(a->transform().position().y, 0.f, 0.02f);  // on the ground, not above it
}

TEST_F(NavAgentTest, AnAgentOffTheMeshStaysIdleAndSaysSo) {
  Building();
  Bake();
  struct Case {
    const char* name;
    Vector3 at;
    bool onMesh;
  };
  const Case cases[] = {
      {"on the ground", {-15, 0, 5}, true},
      {"beyond the ground's edge", {30, 0, 0}, false},
      {"high in the air", {-15, 12, 5}, false},
      {"inside the building", {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::ClearMemory();
    NavMeshAgent* a = Agent(std::string("Agent ") + c.name, c.at);
    EXPECT_EQ(a->isOnNavMesh(), c.onMesh);
    EXPECT_EQ(a->SetDestination({-15, 0, -15}), c.onMesh);
    tw.Frames(30);
    EXPECT_EQ(Log::Contains("is not on the navigation mesh"), !c.onMesh);
    if (!c.onMesh) {
      EXPECT_EQ(a->transform().position(), c.at);
      EXPECT_FALSE(a->hasPath());
      EXPECT_FALSE(a->pathPending());
      EXPECT_EQ(a->velocity(), Vector3(0.f));
    } else {
      EXPECT_TRUE(a->hasPath());
    }
    Destroy(a->gameObject());
    tw.Frame();
  }
}

TEST_F(NavAgentTest, AnAgentPutOnTheMeshLaterStartsWorking) {
  Bake();
  NavMeshAgent* a = Agent("Dropped", {0, 15, 0});
  tw.Frames(2);
  EXPECT_FALSE(a->isOnNavMesh());
  a->transform().SetPosition({0, 0, 0});
  tw.Frame();
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_TRUE(a->SetDestination({10, 0, 0}));
  EXPECT_TRUE(RunUntil(10.f, [&] { return Arrived(a, {10, 0, 0}); }));
}

TEST_F(NavAgentTest, TwoAgentsSentToOnePointDoNotOverlap) {
  Bake();
  NavMeshAgent* a = Agent("A", {-12, 0, -2});
  NavMeshAgent* b = Agent("B", {-12, 0, 2});
  // Sent to the same point they end side by side; sent to points 4 m apart each reaches its own.
  struct Case {
    const char* name;
    Vector3 goalA, goalB;
  };
  const Case cases[] = {{"the same point", {10, 0, 0}, {10, 0, 0}},
                        {"points apart", {-10, 0, 12}, {-10, 0, 8}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a->SetDestination(c.goalA);
    b->SetDestination(c.goalB);
    float nearest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 600; ++i) {
      tw.Frame();
      nearest =
          std::min(nearest, glm::distance(a->transform().position(), b->transform().position()));
    }
    const float apart = glm::distance(a->transform().position(), b->transform().position());
    EXPECT_GE(apart, 0.9f * (a->radius + b->radius));
    EXPECT_GE(nearest, 0.75f * (a->radius + b->radius));
    if (c.goalA != c.goalB) {
      EXPECT_TRUE(Arrived(a, c.goalA));
      EXPECT_TRUE(Arrived(b, c.goalB));
    } else {
      // Both got as near as the other let them.
      EXPECT_LT(glm::distance(a->transform().position(), c.goalA), 2.f);
      EXPECT_LT(glm::distance(b->transform().position(), c.goalB), 2.f);
    }
  }
}

TEST_F(NavAgentTest, PathStateFollowsTheWalk) {
  Bake();
  NavMeshAgent* a = Agent("Walker", {-10, 0, 0});
  EXPECT_FALSE(a->hasPath());
  EXPECT_EQ(a->remainingDistance(), 0.f);
  ASSERT_TRUE(a->SetDestination({10, 0, 0}));
  EXPECT_TRUE(a->pathPending());
  EXPECT_TRUE(std::isinf(a->remainingDistance()));
  tw.Frame();
  EXPECT_FALSE(a->pathPending());
  EXPECT_TRUE(a->hasPath());
  EXPECT_EQ(a->pathStatus(), NavMeshAgent::PathStatus::Complete);
  EXPECT_NEAR(a->remainingDistance(), 20.f, 0.3f);
  EXPECT_NEAR(a->destination().x, 10.f, 0.01f);
  tw.Frames(60);
  // A second later it is under way at no more than its speed, facing where it goes.
  EXPECT_LE(glm::length(a->velocity()), a->speed + 1e-3f);
  EXPECT_GT(glm::length(a->velocity()), 0.5f * a->speed);
  EXPECT_NEAR(a->remainingDistance(), 10.f - a->transform().position().x, 0.3f);
  EXPECT_LT(math::Angle(a->transform().forward(), {1, 0, 0}), 5.f);
  EXPECT_TRUE(RunUntil(10.f, [&] { return Arrived(a, {10, 0, 0}); }));
  EXPECT_LT(a->remainingDistance(), 0.15f);
  tw.Frames(30);
  EXPECT_LT(glm::length(a->velocity()), 0.05f);
}

TEST_F(NavAgentTest, StoppingDistanceEndsTheWalkShort) {
  Bake();
  struct Case {
    float stoppingDistance;
  };
  for (Case c : {Case{0.f}, Case{3.f}}) {
    SCOPED_TRACE(c.stoppingDistance);
    NavMeshAgent* a = Agent("Walker", {-10, 0, 0});
    a->stoppingDistance = c.stoppingDistance;
    a->SetDestination({10, 0, 0});
    EXPECT_TRUE(RunUntil(10.f, [&] { return !a->pathPending() && !a->hasPath(); }));
    tw.Frames(60);  // braking
    const float shortBy = 10.f - a->transform().position().x;
    EXPECT_GE(shortBy, c.stoppingDistance - 0.3f);
    EXPECT_LE(shortBy, c.stoppingDistance + 0.3f);
    Destroy(a->gameObject());
    tw.Frame();
  }
}

TEST_F(NavAgentTest, AStoppedAgentStandsAndKeepsItsPathUntilResumed) {
  Bake();
  NavMeshAgent* a = Agent("Walker", {-10, 0, 0});
  a->SetDestination({10, 0, 0});
  tw.Frames(60);
  a->isStopped = true;
  tw.Frames(30);  // braking
  const Vector3 held = a->transform().position();
  tw.Frames(60);
  EXPECT_LT(glm::distance(a->transform().position(), held), 0.02f);
  EXPECT_LT(glm::length(a->velocity()), 0.05f);
  EXPECT_TRUE(a->hasPath());
  a->isStopped = false;
  EXPECT_TRUE(RunUntil(10.f, [&] { return Arrived(a, {10, 0, 0}); }));
}

TEST_F(NavAgentTest, ResetPathAndWarpDropThePath) {
  Bake();
  NavMeshAgent* a = Agent("Walker", {-10, 0, 0});
  a->SetDestination({10, 0, 0});
  tw.Frames(30);
  a->ResetPath();
  EXPECT_FALSE(a->hasPath());
  tw.Frames(30);
  EXPECT_LT(glm::length(a->velocity()), 0.05f);

  a->SetDestination({10, 0, 0});
  tw.Frames(5);
  EXPECT_TRUE(a->Warp({5, 0, -12}));
  EXPECT_NEAR(a->transform().position().x, 5.f, 0.01f);
  EXPECT_NEAR(a->transform().position().z, -12.f, 0.01f);
  EXPECT_FALSE(a->hasPath());
  tw.Frames(30);
  EXPECT_NEAR(a->transform().position().x, 5.f, 0.01f);
  // Nowhere to warp to: the agent stays where it is.
  EXPECT_FALSE(a->Warp({40, 0, 40}));
  EXPECT_NEAR(a->transform().position().x, 5.f, 0.01f);
  EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(NavAgentTest, TheAgentTurnsTowardsItsWayAtItsAngularSpeed) {
  Bake();
  NavMeshAgent* a = Agent("Walker", {0, 0, 0});
  a->angularSpeed = 90.f;
  a->transform().SetRotation(math::Euler(0, -90, 0));  // facing -x
  a->SetDestination({12, 0, 0});
  tw.Frames(10);
  // Ten frames of a sixth of a second's worth of turning at most.
  const float turned = math::Angle(a->transform().forward(), {-1, 0, 0});
  EXPECT_GT(turned, 1.f);
  EXPECT_LE(turned, 90.f * 10 * tw.dt() + 0.5f);
  EXPECT_TRUE(RunUntil(3.f, [&] {
    return math::Angle(a->transform().forward(), {1, 0, 0}) < 5.f;
  }));

  // Without updateRotation the object keeps its facing.
  NavMeshAgent* b = Agent("Sidestepper", {0, 0, 8});
  b->updateRotation = false;
  b->SetDestination({12, 0, 8});
  tw.Frames(60);
  EXPECT_LT(math::Angle(b->transform().forward(), {0, 0, 1}), 0.01f);
}

TEST_F(NavAgentTest, WithoutUpdatePositionTheAgentOnlyReportsAndFollowsItsObject) {
  Bake();
  NavMeshAgent* a = Agent("RootMotion", {-10, 0, 0});
  a->updatePosition = false;
  a->SetDestination({10, 0, 0});
  tw.Frames(30);
  // The object has not moved; the agent says where it would go.
  EXPECT_NEAR(a->transform().position().x, -10.f, 1e-4f);
  EXPECT_GT(glm::length(a->desiredVelocity()), 0.5f);
  // The owner moves the object (as root motion would); the agent follows it there.
  for (int i = 0; i < 60; ++i) {
    a->transform().SetPosition(a->transform().position() + Vector3{0.05f, 0, 0});
    tw.Frame();
  }
  EXPECT_NEAR(a->nextPosition().x, -7.f, 0.3f);
  EXPECT_NEAR(a->remainingDistance(), 17.f, 0.5f);
}

TEST_F(NavAgentTest, AnObjectPutElsewhereTakesItsAgentAlongStillHeadingForTheGoal) {
  Building();
  Bake();
  NavMeshAgent* a = Agent("Walker", {-15, 0, 0});
  a->SetDestination({15, 0, 0});
  tw.Frames(20);
  a->transform().SetPosition({15, 0, -14});  // a teleport across the lot
  tw.Frame();
  EXPECT_NEAR(a->transform().position().z, -14.f, 0.3f);
  EXPECT_TRUE(RunUntil(10.f, [&] { return Arrived(a, {15, 0, 0}); }));
}

TEST_F(NavAgentTest, AChasedTargetThatMovesALittleSlidesThePathInsteadOfSearchingAgain) {
  Building();
  Bake();
  NavMeshAgent* a = Agent("Chaser", {-15, 0, 0});
  a->SetDestination({15, 0, 2});
  tw.Frames(2);
  ASSERT_FALSE(a->pathPending());
  // A step of the target: the path's end moves with it at once.
  ASSERT_TRUE(a->SetDestination({15, 0, 3}));
  EXPECT_FALSE(a->pathPending());
  EXPECT_NEAR(a->destination().z, 3.f, 0.05f);
  // A jump of the target to the far side of the building: a new search.
  ASSERT_TRUE(a->SetDestination({-15, 0, 12}));
  EXPECT_TRUE(a->pathPending());
  EXPECT_TRUE(RunUntil(15.f, [&] { return Arrived(a, {-15, 0, 12}); }));
}

TEST_F(NavAgentTest, AgentsCarryOnWhenTheMeshIsReplaced) {
  NavMeshAgent* a = Agent("Early", {-10, 0, 0});  // enabled before there is any mesh
  EXPECT_FALSE(a->isOnNavMesh());
  Bake();
  EXPECT_TRUE(a->isOnNavMesh());
  a->SetDestination({10, 0, 0});
  tw.Frames(30);
  Building({0, 0, 10});  // out of the way: a new mesh of other scenery
  ASSERT_EQ(Bake().source, NavMeshSystem::Source::Built);
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_TRUE(RunUntil(10.f, [&] { return Arrived(a, {10, 0, 0}); }));
  nav.Clear();
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->SetDestination({0, 0, 0}));
}

TEST_F(NavAgentTest, AgentsAndTheSystemMayGoInEitherOrder) {
  Bake();
  NavMeshAgent* gone = Agent("Gone", {-10, 0, 0});
  NavMeshAgent* stays = Agent("Stays", {-10, 0, 5});
  gone->SetDestination({10, 0, 0});
  stays->SetDestination({10, 0, 5});
  tw.Frames(5);
  Destroy(gone->gameObject());
  tw.Frames(5);
  ASSERT_EQ(nav.agents().size(), 1u);
  EXPECT_EQ(nav.agents()[0], stays);
  stays->gameObject()->SetActive(false);
  EXPECT_TRUE(nav.agents().empty());
  stays->gameObject()->SetActive(true);
  EXPECT_TRUE(stays->isOnNavMesh());
  EXPECT_FALSE(stays->hasPath());  // a fresh start
  {
    // A second system that goes first: its agents are simply off the mesh afterwards.
    tw.world.RemoveSystem(&nav);
    NavMeshSystem other;
    tw.world.AddSystem(&other);
    NavMeshAgent* orphan = Agent("Orphan", {0, 0, 0});
    other.Build({scenery}, settings);
    EXPECT_TRUE(orphan->isOnNavMesh());
    tw.Frame();
    tw.world.RemoveSystem(&other);
  }
  tw.world.AddSystem(&nav);
  NavMeshAgent* orphan = GameObject::Find("Orphan")->GetComponent<NavMeshAgent>();
  EXPECT_FALSE(orphan->isOnNavMesh());
  EXPECT_FALSE(orphan->SetDestination({5, 0, 0}));
  tw.Frames(3);
}

}  // namespace
}  // namespace mc::test
