// People on the pavements: they run from gunfire heard near by and walk on once it is quiet,
// and they keep out of the way of the robot and of each other.
#include <gtest/gtest.h>

#include "engine/core/Templates.h"
#include "game/citylife/PavementCrowd.h"
#include "game/citylife/PavementPaths.h"
#include "game/citylife/Pedestrian.h"
#include "game/citylife/PersonPose.h"
#include "game/services/GunfireNoise.h"
#include "game/state/Tags.h"
#include "tests/game/citylife/CityLifeFixture.h"

namespace mc::test {
namespace {

float Flat(const Vector3& a, const Vector3& b) {
  return glm::length(Vector2{a.x - b.x, a.z - b.z});
}

class PedestrianTest : public CityLifeTest {
 protected:
  PedestrianTest() {
    auto* group = GameObject::Create("Pedestrians");
    crowd = group->AddComponent<PavementCrowd>();
    const PavementBlock block{-23.f, -23.f, 23.f, 23.f};
    auto points = PavementLoop(block, WalkWay::Anticlockwise, 0.16f);
    forward = std::make_shared<const Path>(points, true);
    backward = std::make_shared<const Path>(Reversed(points), true);
  }
  Pedestrian* Walker(const std::string& name, float at, float walkSpeed = 1.3f) {
    GameObject* person =
        BuildPedestrian(name, PersonLook{}, forward, backward, at, crowd, &crowd->transform());
    auto* walker = person->GetComponent<Pedestrian>();
    walker->walkSpeed = walkSpeed;
    walker->runSpeed = 4.2f;
    walker->fleeRadius = 35.f;
    walker->fleeSeconds = 6.f;
    walker->standFor = 0.f;  // no stops to look about: the tests time their walks
    return walker;
  }
  static Vector3 At(Pedestrian* p) { return p->transform().position(); }

  PavementCrowd* crowd = nullptr;
  std::shared_ptr<const Path> forward, backward;
};

TEST_F(PedestrianTest, RunsFromGunfireHeardWithinItsRangeOnly) {
  struct Case {
    float distance;
    bool runs;
  };
  for (Case c : {Case{34.f, true}, Case{36.f, false}}) {
    SCOPED_TRACE(c.distance);
    Pedestrian* p = Walker("Walker", 10.f);
    w.Seconds(2.0);
    ASSERT_EQ(p->state(), Pedestrian::State::Walking);
    ASSERT_NEAR(p->speed(), 1.3f, 0.01f);
    // Shots off to the side of the pavement, out over the block.
    const Vector3 shot = At(p) + Vector3{c.distance, 0.f, 0.f};
    GunfireNoise::Raise(shot);
    w.Seconds(1.5);
    EXPECT_EQ(p->state() == Pedestrian::State::Fleeing, c.runs);
    EXPECT_NEAR(p->speed(), c.runs ? 4.2f : 1.3f, 0.01f);
    auto* pose = p->GetComponent<PersonPose>();
    EXPECT_EQ(pose->pose(), c.runs ? PersonPose::Pose::Flee : PersonPose::Pose::Walk);
    p->gameObject()->SetActive(false);
  }
}

TEST_F(PedestrianTest, RunsAwayFromTheShotsWhicheverWayTheyAre) {
  struct Case {
    const char* where;
    float ahead;  // where the shots are, along its way
    bool turns;
  };
  for (Case c : {Case{"ahead", 8.f, true}, Case{"behind", -8.f, false}}) {
    SCOPED_TRACE(c.where);
    Pedestrian* p = Walker("Walker", 12.f);
    w.Seconds(1.0);
    auto* mover = p->GetComponent<PathMover>();
    const Vector3 shot = mover->PointAhead(c.ahead);
    const float before = Flat(At(p), shot);
    GunfireNoise::Raise(shot);
    w.Frame();
    EXPECT_EQ(mover->path == backward, c.turns);
    w.Seconds(2.0);
    EXPECT_GT(Flat(At(p), shot), before + 4.f);
    p->gameObject()->SetActive(false);
  }
}

TEST_F(PedestrianTest, WalksOnOnceItHasBeenQuietForAWhile) {
  Pedestrian* p = Walker("Walker", 12.f);
  w.Seconds(1.0);
  const Vector3 shot = At(p) + Vector3{0.f, 0.f, 10.f};
  GunfireNoise::Raise(shot);
  w.Seconds(4.0);
  GunfireNoise::Raise(shot);  // more shots keep it running
  w.Seconds(5.5);
  EXPECT_EQ(p->state(), Pedestrian::State::Fleeing);
  w.Seconds(1.5);
  EXPECT_EQ(p->state(), Pedestrian::State::Walking);
  w.Seconds(1.0);
  EXPECT_NEAR(p->speed(), 1.3f, 0.01f);
  EXPECT_EQ(p->GetComponent<PersonPose>()->pose(), PersonPose::Pose::Walk);
}

TEST_F(PedestrianTest, ASwitchedOffWalkerHearsNothing) {
  Pedestrian* p = Walker("Walker", 12.f);
  w.Frame();
  p->gameObject()->SetActive(false);
  GunfireNoise::Raise(At(p));
  p->gameObject()->SetActive(true);
  w.Seconds(1.0);
  EXPECT_EQ(p->state(), Pedestrian::State::Walking);
  Destroy(p->gameObject());
  w.Frame();
  GunfireNoise::Raise({0.f, 0.f, 0.f});  // nobody left to hear it
}

TEST_F(PedestrianTest, StopsForTheRobotInItsWayAndTurnsBackWhenItStaysThere) {
  Pedestrian* p = Walker("Walker", 12.f);
  w.Seconds(1.0);
  auto* robot = GameObject::Create("Robot");
  robot->tag = std::string(Tags::Player);
  robot->transform().SetPosition(p->GetComponent<PathMover>()->PointAhead(3.f));
  w.Seconds(2.0);
  EXPECT_EQ(p->speed(), 0.f);
  EXPECT_EQ(p->GetComponent<PersonPose>()->pose(), PersonPose::Pose::Stand);
  const float stoppedAt = Flat(At(p), robot->transform().position());
  EXPECT_GT(stoppedAt, 0.8f);
  // The robot stays: the walker goes back the way it came.
  w.Seconds(3.0);
  EXPECT_EQ(p->GetComponent<PathMover>()->path, backward);
  EXPECT_GT(Flat(At(p), robot->transform().position()), stoppedAt + 2.f);
}

TEST_F(PedestrianTest, WalksPastSomeoneElseStandingAside) {
  Pedestrian* p = Walker("Walker", 12.f);
  w.Seconds(1.0);
  auto* other = GameObject::Create("Bystander");  // not the robot: no reason to stop
  other->transform().SetPosition(p->GetComponent<PathMover>()->PointAhead(3.f));
  w.Seconds(4.0);
  EXPECT_NEAR(p->speed(), 1.3f, 0.01f);
  EXPECT_EQ(p->GetComponent<PathMover>()->path, forward);
}

TEST_F(PedestrianTest, TwoWalkersMeetingFaceToFaceOnOneLineSortItOut) {
  Pedestrian* a = Walker("A", 10.f);
  Pedestrian* b = Walker("B", 20.f);
  // B turns back and walks into A's way.
  b->HearGunfire(b->GetComponent<PathMover>()->PointAhead(3.f));
  b->fleeSeconds = 0.f;
  float closest = 1e9f;
  for (int i = 0; i < 20 * 60; ++i) {
    w.Frame();
    closest = std::min(closest, Flat(At(a), At(b)));
  }
  EXPECT_GT(closest, a->personalSpace - 0.1f);
  EXPECT_GT(a->speed() + b->speed(), 1.f);  // not stuck
}

TEST_F(PedestrianTest, KeepsBehindASlowerWalkerInsteadOfWalkingThroughThem) {
  Pedestrian* slow = Walker("Slow", 14.f, 0.9f);
  Pedestrian* fast = Walker("Fast", 10.f, 1.6f);
  // How far the slow one is ahead along the loop.
  auto gap = [&] {
    float d =
        slow->GetComponent<PathMover>()->distance() - fast->GetComponent<PathMover>()->distance();
    return d < 0.f ? d + forward->length() : d;
  };
  float closest = 1e9f;
  for (int i = 0; i < 60 * 60; ++i) {  // round corners too
    w.Frame();
    closest = std::min(closest, gap());
  }
  EXPECT_GT(closest, fast->personalSpace - 0.05f);
  EXPECT_LT(gap(), fast->personalSpace + 1.6f);  // it did catch up
  EXPECT_NEAR(fast->speed(), 0.9f, 0.05f);
  // Walkers going the other way pass: they keep to their own side.
  EXPECT_GT(PavementInset(WalkWay::Clockwise) - PavementInset(WalkWay::Anticlockwise), 0.45f);
}

}  // namespace
}  // namespace mc::test
