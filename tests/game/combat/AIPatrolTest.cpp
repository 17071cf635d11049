// Patrols and posts: the order in which an enemy walks its waypoints, stopping for good on a
// single patrol, a post it keeps, and an enemy off the navigation mesh that stays idle.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/combat/WaypointGroup.h"
#include "tests/game/combat/EnemyFixture.h"

namespace mc::test {
namespace {

class Patrol : public EnemyLot {
 protected:
  void SetUp() override {
    Bake();
    // Far behind the enemies' backs and beyond their sight: nothing interrupts the patrol.
    PlaceRobot({0.f, 0.f, -58.f});
  }

  // The waypoint numbers in the order the enemy makes for them, over `seconds`.
  std::vector<int> Visits(AI* ai, WaypointGroup* points, float seconds) {
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(seconds / w.dt()); ++i) {
      int n = points->IndexOf(ai->curWayPoint.get());
      if (order.empty() || order.back() != n) order.push_back(n);
      Frames(1);
    }
    return order;
  }
};

TEST_F(Patrol, WalksItsPointsBackAndForthOrStopsAtTheLastOnce) {
  struct Case {
    bool once;
    std::vector<int> expected;  // the points made for, in order
  };
  for (const Case& c : {Case{false, {0, 1, 2, 1, 0, 1}}, Case{true, {0, 1, 2}}}) {
    SCOPED_TRACE(c.once ? "patrol once" : "patrol");
    WaypointGroup* points = Points({{-10.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}});
    AI* ai = Enemy({-20.f, 0.f, 0.f}, 90.f, [&](AI& a) {
      a.waypointGroup = points;
      a.patrolOnce = c.once;
      a.walkSpeed = 3.f;  // a brisk walk keeps the test short
    });
    std::vector<int> order = Visits(ai, points, 30.f);
    order.resize(std::min(order.size(), c.expected.size()));
    EXPECT_EQ(order, c.expected);
    if (c.once) {
      // Home for good at the last point: it stays there and watches.
      EXPECT_LT(Flat(ai->transform().position(), {10.f, 0.f, 0.f}), ai->pickNextDestDist);
      EXPECT_EQ(ai->startPosition, points->At(2)->transform().position());
      Seconds(5.f);
      EXPECT_LT(Flat(ai->transform().position(), {10.f, 0.f, 0.f}), ai->pickNextDestDist);
    }
    Destroy(ai->gameObject());
    Destroy(points->gameObject());
    Frames(1);
  }
}

TEST_F(Patrol, WalksOnPatrolRunsWhenToldAndStartsAtItsFirstWaypoint) {
  WaypointGroup* points = Points({{-10.f, 0.f, 10.f}, {10.f, 0.f, 10.f}});
  AI* walker = Enemy({0.f, 0.f, -20.f}, 0.f, [&](AI& a) {
    a.waypointGroup = points;
    a.firstWaypoint = 2;
  });
  AI* runner = Enemy({0.f, 0.f, -25.f}, 0.f, [&](AI& a) {
    a.waypointGroup = points;
    a.walkOnPatrol = false;
  });
  EXPECT_EQ(walker->curWayPoint.get(), points->At(1));
  EXPECT_EQ(runner->curWayPoint.get(), points->At(0));
  Seconds(1.f);
  EXPECT_FLOAT_EQ(walker->agent->speed, walker->walkSpeed);
  EXPECT_FLOAT_EQ(runner->agent->speed, runner->runSpeed);
}

TEST_F(Patrol, AFirstWaypointTheGroupLacksKeepsThePost) {
  WaypointGroup* points = Points({{-10.f, 0.f, 10.f}, {10.f, 0.f, 10.f}});
  for (int first : {0, 3}) {
    SCOPED_TRACE(first);
    AI* ai = Enemy({5.f, 0.f, -5.f}, 0.f, [&](AI& a) {
      a.waypointGroup = points;
      a.firstWaypoint = first;
    });
    Seconds(3.f);
    EXPECT_FALSE(ai->curWayPoint);
    EXPECT_LT(Flat(ai->transform().position(), {5.f, 0.f, -5.f}), 0.5f);
    Destroy(ai->gameObject());
    Frames(1);
  }
}

TEST_F(Patrol, AnEnemyLedAwayWalksBackToItsPost) {
  AI* ai = Enemy({5.f, 0.f, 5.f}, 0.f, [](AI& a) { a.standWatch = true; });
  Frames(2);
  ai->agent->Warp({15.f, 0.f, 5.f});
  EXPECT_TRUE(RunUntil(20.f, [&] {
    return Flat(ai->transform().position(), {5.f, 0.f, 5.f}) < ai->pickNextDestDist;
  }));
  // Home again it stands: no more footsteps.
  Seconds(1.f);
  EXPECT_LT(ai->stepInterval, 0.f);
}

TEST_F(Patrol, OffTheMeshAnEnemyStaysIdleWithTheDiagnosticLine) {
  Log::ClearMemory();
  WaypointGroup* points = Points({{-10.f, 0.f, 10.f}, {10.f, 0.f, 10.f}});
  // Hovering far above the lot: no floor within reach of its agent.
  AI* ai = Enemy({0.f, 30.f, 0.f}, 0.f, [&](AI& a) { a.waypointGroup = points; });
  // The line as it stands, with nothing before or after it.
  const auto& lines = Log::lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), AI::kOffMeshLine), lines.end());
  EXPECT_STREQ(AI::kOffMeshLine,
               "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or "
               "reposition NPC closer to navmesh.");
  Seconds(3.f);
  EXPECT_FALSE(ai->curWayPoint);
  EXPECT_EQ(ai->transform().position(), Vector3(0.f, 30.f, 0.f));

  // One on the floor beside it goes to work.
  Log::ClearMemory();
  AI* grounded = Enemy({0.f, 0.f, 0.f}, 0.f, [&](AI& a) { a.waypointGroup = points; });
  EXPECT_FALSE(Log::Contains(AI::kOffMeshLine));
  EXPECT_EQ(grounded->curWayPoint.get(), points->At(0));
}

}  // namespace
}  // namespace mc::test
