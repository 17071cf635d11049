/*
 * Moves cars along short paths in simulated frames of 1/60 s and checks where PathMover puts them,
 * when it reports points and how it turns. The fixture supplies a world with a MotionSystem, and
 * MakeMover builds a car with a Recorder subscribed to its events. A test then calls StartMove,
 * steps the world and compares the distance, position or event log with values worked out from
 * speed and time. The last test leaves the fixture out to see what is logged when the system or
 * the path is missing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/motion/PathMover.h"
#include "tests/engine/motion/MotionTestSupport.h"

using namespace mc;

namespace {

// One reported point, with the game time and the mover's position as they were inside the handler.
struct Arrival {
  int point;
  double time;
  Vector3 position;
};

// Writes down what a mover reports: "1 2 E" for points 1 and 2, then the end.
class Recorder : public Behaviour {
 public:
  // The mover pointer is set before subscribing, because OnPoint reads it.
  void Watch(PathMover* m) {
    mover = m;
    m->pointReached += PathMover::PointReached(this, &Recorder::OnPoint);
    m->endReached += PathMover::EndReached(this, &Recorder::OnEnd);
  }
  void OnPoint(int point) {
    // Reading the position here, not after the frame, shows that the mover stands on the point
    // while it reports it, even if the frame's step goes further.
    arrivals.push_back({point, Time::time, mover->transform().position()});
    if (!log.empty()) log += ' ';
    log += std::to_string(point);
    // Acts from inside the mover's own event, after the point is logged. The default of -1 matches
    // no point, as indices start at 0.
    if (point == stopAt) mover->Stop();
    if (point == pauseAt) mover->Pause();
  }
  // The leading space needs no check because in these tests a point is logged before an end.
  void OnEnd() { log += " E"; }

  PathMover* mover = nullptr;
  std::vector<Arrival> arrivals;
  std::string log;
  int stopAt = -1, pauseAt = -1;
};

class PathMoverTest : public test::MotionWorld {
 protected:
  // Builds a car that stands still until StartMove is called or playOnStart is set. The recorder
  // member is replaced on each call, so with two cars it belongs to the later one.
  PathMover* MakeMover(std::vector<Vector3> points, bool closed, float speed,
                       PathMover::LoopType loop = PathMover::LoopType::Once,
                       Path::Curve curve = Path::Curve::Linear) {
    auto* go = GameObject::Create("car");
    auto* m = go->AddComponent<PathMover>();
    m->SetPath(Path(std::move(points), closed, curve));
    m->speed = speed;
    m->loopType = loop;
    recorder = go->AddComponent<Recorder>();
    recorder->Watch(m);
    return m;
  }
  Recorder* recorder = nullptr;
};

// The line is 20 m long with its middle point at 10 m; the square is 40 m round when closed. At 10
// m/s both give one point a second.
const std::vector<Vector3> kLine{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
const std::vector<Vector3> kSquare{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};

// Compares by the distance between the two points and prints the actual one on failure.
void ExpectAt(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(glm::length(a - b), 0.f, tolerance) << a.x << "," << a.y << "," << a.z;
}

}  // namespace

TEST_F(PathMoverTest, ReachesEachPointInOrderAtItsSpeed) {
  auto* m = MakeMover({{0, 0, 0}, {10, 0, 0}, {10, 0, 5}, {0, 0, 5}}, false, 5.f);
  m->StartMove();
  ExpectAt(m->transform().position(), {0, 0, 0});
  // One frame short of the corner the car is at about 9.92 m, so nothing may be reported yet.
  w.Frames(119);  // 10 m at 5 m/s is 120 frames
  EXPECT_TRUE(recorder->arrivals.empty());
  w.Frame();
  ASSERT_EQ(recorder->arrivals.size(), 1u);
  // Runs on to 6 s, past the end: the path is 10 + 5 + 10 = 25 m, which takes 5 s.
  w.Seconds(4.0);
  EXPECT_EQ(recorder->log, "1 2 3 E");
  const double times[] = {2.0, 3.0, 5.0};
  const Vector3 places[] = {{10, 0, 0}, {10, 0, 5}, {0, 0, 5}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(recorder->arrivals[i].time, times[i], 1e-4) << "point " << i + 1;
    ExpectAt(recorder->arrivals[i].position, places[i]);
  }
  // A run once ends at the last point and stays there.
  EXPECT_FALSE(m->moving());
  ExpectAt(m->transform().position(), {0, 0, 5});
}

// Started from a timed sequence, the mover keeps time with the sequence's own waits.
class Starter : public Behaviour {
 public:
  // The mover starts at 0.5 s and the second wait ends at 2.5 s, so the distance read there should
  // be 2 s at 5 m/s, or 10 m.
  Routine Run() {
    co_await WaitForSeconds(0.5f);
    mover->StartMove();
    co_await WaitForSeconds(2.f);
    atWaitEnd = mover->distance();
  }
  PathMover* mover = nullptr;
  // Stays at -1 if the routine does not get to its end.
  float atWaitEnd = -1.f;
};

TEST_F(PathMoverTest, StartedInAFrameItMovesFromTheNextAsAWaitCounts) {
  auto* m = MakeMover(kLine, false, 5.f);
  auto* starter = m->gameObject()->AddComponent<Starter>();
  starter->mover = m;
  starter->StartRoutine(starter->Run());
  w.Seconds(3.0);
  // One frame is worth about 0.083 m at this speed, so a start that is a frame early or late falls
  // outside the tolerance.
  EXPECT_NEAR(starter->atWaitEnd, 10.f, 1e-3f);
  ASSERT_EQ(recorder->arrivals.size(), 1u);
  EXPECT_NEAR(recorder->arrivals[0].time, 2.5, 1e-4);
}

// One car sets off when another reaches a point, as in a staged accident.
class Relay : public Behaviour {
 public:
  // Starts the next mover at whichever point is reported; the test ends before the first car
  // reaches its second point.
  void OnPoint(int) { next->StartMove(); }
  PathMover* next = nullptr;
};

TEST_F(PathMoverTest, AMoverStartedByAnothersEventSetsOffInTheNextFrame) {
  auto* first = MakeMover(kLine, false, 60.f);  // 1 m a frame: point 1 after 10 frames
  auto* second = MakeMover(kLine, false, 60.f);
  auto* relay = first->gameObject()->AddComponent<Relay>();
  relay->next = second;
  first->pointReached += PathMover::PointReached(relay, &Relay::OnPoint);
  first->StartMove();
  w.Frames(10);
  EXPECT_TRUE(second->moving());
  // The second car was started during the tenth frame, yet has not moved by the end of it.
  EXPECT_FLOAT_EQ(second->distance(), 0.f);
  w.Frame();
  EXPECT_NEAR(second->distance(), 1.f, 1e-4f);
}

TEST_F(PathMoverTest, LoopTypesGoRoundTurnBackOrStop) {
  struct Case {
    const char* name;
    const std::vector<Vector3>* points;
    bool closed;
    PathMover::LoopType loop;
    const char* log;  // over 5.5 s at 10 m/s: a point every second
  };
  using L = PathMover::LoopType;
  // Traced for the open ping-pong: 1 at 1 s, 2 and the end at 2 s, back through 1 at 3 s, 0 and
  // the end at 4 s, 1 again at 5 s. The open loop jumps from the end to the start without
  // reporting point 0, while a closed path does report 0 when the lap closes. Stopping at 5.5 s
  // keeps clear of a point's exact moment.
  const Case cases[] = {
      {"open once", &kLine, false, L::Once, "1 2 E"},
      {"open loop", &kLine, false, L::Loop, "1 2 E 1 2 E 1"},
      {"open ping-pong", &kLine, false, L::PingPong, "1 2 E 1 0 E 1"},
      {"closed once", &kSquare, true, L::Once, "1 2 3 0 E"},
      {"closed loop", &kSquare, true, L::Loop, "1 2 3 0 E 1"},
      {"closed ping-pong", &kSquare, true, L::PingPong, "1 2 3 0 E 3"},
  };
  for (const auto& c : cases) {
    // A new car for each case also brings a new Recorder, so its log starts empty.
    auto* m = MakeMover(*c.points, c.closed, 10.f, c.loop);
    m->StartMove();
    w.Seconds(5.5);
    EXPECT_EQ(recorder->log, c.log) << c.name;
    EXPECT_EQ(m->moving(), c.loop != L::Once) << c.name;
    Destroy(m->gameObject());
    w.Frame();
  }
}

TEST_F(PathMoverTest, SeveralPointsPassedInOneFrameAreReportedInOrder) {
  // The far last point keeps the path from ending in this frame, so no end is logged.
  auto* m = MakeMover({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {50, 0, 0}}, false, 180.f);
  m->StartMove();
  w.Frame();  // 3 m in one frame
  EXPECT_EQ(recorder->log, "1 2 3");
  ExpectAt(m->transform().position(), {3, 0, 0});
}

TEST_F(PathMoverTest, PausesUntilResumedAndForAGivenTime) {
  auto* m = MakeMover(kLine, false, 6.f);
  m->StartMove();
  w.Seconds(1.0);
  EXPECT_NEAR(m->distance(), 6.f, 1e-3f);

  m->Pause();
  EXPECT_TRUE(m->paused());
  w.Seconds(2.0);
  EXPECT_NEAR(m->distance(), 6.f, 1e-3f);
  m->Pause();  // pausing again while paused changes nothing
  // Pauses are not counted: one Resume undoes both.
  m->Resume();
  EXPECT_FALSE(m->paused());
  w.Seconds(0.5);
  EXPECT_NEAR(m->distance(), 9.f, 1e-3f);

  // A timed pause ends by itself, and the mover is exactly that long behind.
  m->Pause(0.2f);
  // Half of the timed pause is over, so the mover must still be held at 9 m.
  w.Seconds(0.1);
  EXPECT_TRUE(m->paused());
  EXPECT_NEAR(m->distance(), 9.f, 1e-3f);
  w.Seconds(0.1);
  EXPECT_FALSE(m->paused());
  w.Seconds(0.5);
  EXPECT_NEAR(m->distance(), 12.f, 1e-3f);
}

TEST_F(PathMoverTest, PauseAndResumeDoNothingUnlessItMoves) {
  auto* m = MakeMover(kLine, false, 6.f);
  // A pause asked for before the start is not remembered.
  m->Pause();
  EXPECT_FALSE(m->paused());
  m->StartMove();
  w.Seconds(1.0);
  m->Stop();
  m->Resume();
  w.Seconds(1.0);
  EXPECT_FALSE(m->moving());
  EXPECT_NEAR(m->distance(), 6.f, 1e-3f);  // stopped where it was
  ExpectAt(m->transform().position(), {6, 0, 0});

  // Starting again begins at the start distance.
  m->startDistance = 2.f;
  // StartMove puts the car at the start distance at once, before a frame has run; a second at 6
  // m/s then takes it from 2 m to 8 m.
  m->StartMove();
  ExpectAt(m->transform().position(), {2, 0, 0});
  w.Seconds(1.0);
  EXPECT_NEAR(m->distance(), 8.f, 1e-3f);
}

TEST_F(PathMoverTest, ANewPathTakesEffectAtTheNextStart) {
  auto* m = MakeMover(kLine, false, 6.f);
  m->StartMove();
  w.Seconds(1.0);
  // At 2 m the new path is much shorter than the distance already covered, so a switch in mid-run
  // would show in the position.
  m->SetPath(Path({{0, 0, 50}, {0, 0, 52}}, false));  // a short path far away
  w.Seconds(1.0);
  ExpectAt(m->transform().position(), {12, 0, 0});  // still on the line
  // The new run needs only a third of a second for its 2 m, so after one second the car rests at
  // the end.
  m->StartMove();
  w.Seconds(1.0);
  ExpectAt(m->transform().position(), {0, 0, 52});
  EXPECT_EQ(recorder->log, "1 1 E");  // the line's middle, then the new path's end
}

TEST_F(PathMoverTest, AHandlerThatStopsOrPausesItHoldsItAtThatPoint) {
  for (bool stop : {true, false}) {
    auto* m = MakeMover(kLine, false, 180.f);  // 3 m a frame: passes point 1 mid-frame
    (stop ? recorder->stopAt : recorder->pauseAt) = 1;
    m->StartMove();
    // The car is at 9 m after three frames, and the fourth would carry it to 12 m. The handler
    // holds it at 10 m and the remaining 2 m of that step are dropped.
    w.Frames(4);
    EXPECT_EQ(recorder->log, "1");
    ExpectAt(m->transform().position(), {10, 0, 0});
    // A stopped mover is no longer moving, while a paused one counts as both moving and paused.
    EXPECT_EQ(m->moving(), !stop);
    EXPECT_EQ(m->paused(), !stop);
    Destroy(m->gameObject());
    w.Frame();
  }
}

TEST_F(PathMoverTest, ScaledMoversFollowTheTimeScaleAndUnscaledOnesDoNot) {
  auto* scaled = MakeMover(kLine, false, 4.f);
  auto* unscaled = MakeMover(kLine, false, 4.f);
  unscaled->timeMode = TimeMode::Unscaled;
  scaled->StartMove();
  unscaled->StartMove();
  Time::timeScale = 0.3f;
  w.Seconds(1.0);
  // 4 m/s at a time scale of 0.3 gives 1.2 m in a real second, against the full 4 m for the
  // unscaled car.
  EXPECT_NEAR(scaled->distance(), 1.2f, 1e-3f);
  EXPECT_NEAR(unscaled->distance(), 4.f, 1e-3f);
  // At this scale the scaled car covers 0.00004 m in a second, well inside the tolerance.
  Time::timeScale = 0.00001f;  // the pause dialog
  w.Seconds(1.0);
  EXPECT_NEAR(scaled->distance(), 1.2f, 1e-3f);
  EXPECT_NEAR(unscaled->distance(), 8.f, 1e-3f);
  // The time scale is static and not part of the fixture, so it is put back here.
  Time::timeScale = 1.f;
}

TEST_F(PathMoverTest, FacesTheWayItGoes) {
  auto* m = MakeMover(kSquare, true, 10.f, PathMover::LoopType::PingPong);
  m->StartMove();
  // The facing is already set by StartMove, with no frame run.
  ExpectAt(m->transform().forward(), {1, 0, 0});
  w.Seconds(1.5);  // on the second side, going +Z
  ExpectAt(m->transform().forward(), {0, 0, 1});
  // At 4.5 s the car has gone 45 m: a lap of 40 m and 5 m back. On the way out it drove this side
  // towards -Z, so facing +Z shows that it turned round.
  w.Seconds(3.0);  // lap done at 4 s; back along the last side towards point 3
  ExpectAt(m->transform().forward(), {0, 0, 1});
  ExpectAt(m->transform().position(), {0, 0, 5});

  // Off, the object keeps its own rotation.
  m->orientToPath = false;
  m->transform().SetRotation(math::Euler(0, 45, 0));
  // In this second the car passes point 3 and goes on along another side, which would have changed
  // its facing if it still followed the path.
  w.Seconds(1.0);
  EXPECT_NEAR(math::Angle(m->transform().rotation(), math::Euler(0, 45, 0)), 0.f, 1e-3f);
}

TEST_F(PathMoverTest, UprightMoversTurnOnlyAboutTheVertical) {
  // Climbs at 45 degrees towards +X, so the upright car has to face level +X and the other one up
  // the slope.
  const std::vector<Vector3> ramp{{0, 0, 0}, {10, 10, 0}};
  for (bool upright : {true, false}) {
    auto* m = MakeMover(ramp, false, 1.f);
    m->keepUpright = upright;
    m->StartMove();
    w.Frame();
    if (upright) {
      ExpectAt(m->transform().forward(), {1, 0, 0});
      ExpectAt(m->transform().up(), {0, 1, 0});
    } else {
      ExpectAt(m->transform().forward(), glm::normalize(Vector3{1, 1, 0}));
    }
    Destroy(m->gameObject());
    w.Frame();
  }
}

TEST_F(PathMoverTest, ATurnSpeedSwingsRoundOverTime) {
  auto* m = MakeMover({{0, 0, 0}, {1, 0, 0}, {1, 0, 20}}, false, 6.f);
  m->turnSpeed = 90.f;
  m->StartMove();
  w.Seconds(0.5);  // round the corner at 1/6 s, then a third of a second of turning: 30 degrees
  // The turn is 90 degrees, of which 30 are done, leaving 60. The tolerance of 2 degrees covers
  // one frame of turning, which is 1.5.
  EXPECT_NEAR(math::Angle(m->transform().forward(), {0, 0, 1}), 60.f, 2.f);
  // The 60 degrees left take two thirds of a second, and the second side is long enough that the
  // car is still on it.
  w.Seconds(1.0);
  EXPECT_NEAR(math::Angle(m->transform().forward(), {0, 0, 1}), 0.f, 1e-2f);
}

TEST_F(PathMoverTest, MovesAtItsSpeedAlongACurveThroughThePoints) {
  auto* m = MakeMover(kSquare, true, 6.f, PathMover::LoopType::Loop, Path::Curve::CatmullRom);
  m->StartMove();
  Vector3 prev = m->transform().position();
  const float step = 6.f / 60.f;
  for (int i = 0; i < 600; ++i) {
    w.Frame();
    Vector3 p = m->transform().position();
    // The step is measured straight from one frame's position to the next, which on a bend is
    // slightly shorter than the way along the curve; the 1% allows for that.
    ASSERT_NEAR(glm::length(p - prev), step, step * 0.01f) << "frame " << i;
    prev = p;
  }
  ASSERT_GE(recorder->arrivals.size(), 4u);
  // The curve must pass through the given points themselves, so each arrival is compared with the
  // corner of its index.
  for (const auto& a : recorder->arrivals)
    ExpectAt(a.position, kSquare[static_cast<std::size_t>(a.point)]);
}

TEST_F(PathMoverTest, LooksAheadAlongItsRun) {
  using L = PathMover::LoopType;
  struct Case {
    L loop;
    float ahead;
    Vector3 expected;
  };
  // From 15 m along the open line of 20 m.
  const Case cases[] = {
      {L::Once, 3.f, {18, 0, 0}},
      {L::Once, 10.f, {20, 0, 0}},      // the end is as far as it goes
      {L::Loop, 10.f, {5, 0, 0}},       // round to the start
      {L::PingPong, 10.f, {15, 0, 0}},  // to the end and 5 m back
  };
  for (const auto& c : cases) {
    auto* m = MakeMover(kLine, false, 1.f, c.loop);
    m->startDistance = 15.f;
    m->StartMove();
    // Asked before a frame runs, so the car is still exactly at 15 m. For the loop, 15 + 10 = 25 m
    // wraps round the 20 m line to 5 m.
    ExpectAt(m->PointAhead(c.ahead), c.expected);
    Destroy(m->gameObject());
    w.Frame();
  }
}

TEST_F(PathMoverTest, WaitsWhileItsObjectIsInactiveAndGoesOnFromThere) {
  auto* m = MakeMover(kLine, false, 6.f);
  m->StartMove();
  w.Seconds(1.0);
  m->gameObject()->SetActive(false);
  w.Seconds(1.0);
  EXPECT_NEAR(m->distance(), 6.f, 1e-3f);
  // No new StartMove is needed: the run goes on from 6 m, and the second spent inactive is not
  // made up.
  m->gameObject()->SetActive(true);
  w.Seconds(1.0);
  EXPECT_NEAR(m->distance(), 12.f, 1e-3f);
}

TEST_F(PathMoverTest, PlaysOnStartWhenAsked) {
  auto* idle = MakeMover(kLine, false, 6.f);
  auto* eager = MakeMover(kLine, false, 6.f);
  eager->playOnStart = true;
  w.Seconds(1.0);
  EXPECT_FALSE(idle->moving());
  EXPECT_TRUE(eager->moving());
  // A full second would give 6 m; the looser bound leaves room for frames that pass before the
  // mover starts.
  EXPECT_GT(eager->distance(), 5.f);
}

// Uses a bare TestWorld instead of the fixture, so no MotionSystem is there to move the car.
TEST(PathMoverWithoutSystem, SaysWhyItDoesNotMove) {
  test::TestWorld w;
  auto* m = GameObject::Create("car")->AddComponent<PathMover>();
  m->SetPath(Path(kLine, false));
  m->StartMove();
  w.Seconds(1.0);
  EXPECT_FLOAT_EQ(m->distance(), 0.f);
  EXPECT_TRUE(Log::Contains("PathMover on 'car': no MotionSystem"));

  // Empties the remembered log so that the check below sees only what the second mover causes.
  Log::ClearMemory();
  auto* pathless = GameObject::Create("walker")->AddComponent<PathMover>();
  // With no path the start is refused on the spot: the mover does not count as moving, and the
  // reason is logged without a frame being run.
  pathless->StartMove();
  EXPECT_FALSE(pathless->moving());
  EXPECT_TRUE(Log::Contains("PathMover on 'walker': no path to follow"));
}
