/*
 * Checks the geometry of Path: how distance along it maps to positions and directions, how closed
 * and open paths treat distances outside their length, and which points it refuses. Most cases use
 * a small L-shaped path whose lengths can be worked out by hand, straight or as a Catmull-Rom
 * curve. The last two tests build paths from JSON content and check the defaults and the error
 * messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/ContentFile.h"
#include "engine/motion/Path.h"

using namespace mc;

namespace {

// An L of a 10 m leg along X and a 5 m leg along Z.
Path Ell(bool closed, Path::Curve curve = Path::Curve::Linear) {
  // Point 1 lies at 10 m and point 2 at 15 m, unless the curve makes the way longer.
  return Path({{0, 0, 0}, {10, 0, 0}, {10, 0, 5}}, closed, curve);
}

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(Path, MeasuresDistancesAlongItsSegments) {
  Path open = Ell(false);
  EXPECT_FLOAT_EQ(open.length(), 15.f);
  EXPECT_FLOAT_EQ(open.DistanceOfPoint(1), 10.f);
  EXPECT_FLOAT_EQ(open.DistanceOfPoint(2), 15.f);
  // 2 m past the corner at 10 m, so on the second leg.
  ExpectNear(open.PositionAt(12.f), {10, 0, 2});
  ExpectNear(open.DirectionAt(4.f), {1, 0, 0});
  ExpectNear(open.DirectionAt(10.f), {0, 0, 1});  // a point belongs to the segment leaving it

  // Closing the loop adds the way back (the hypotenuse).
  Path loop = Ell(true);
  // The closing side goes from (10, 0, 5) to the origin: sqrt(100 + 25), about 11.18 m, for a loop
  // of about 26.18 m.
  EXPECT_NEAR(loop.length(), 15.f + std::sqrt(125.f), 1e-4f);
  ExpectNear(loop.DirectionAt(16.f), glm::normalize(Vector3{-10, 0, -5}));
}

TEST(Path, DistancesBeyondTheEndsWrapOnLoopsAndStopOnOpenPaths) {
  Path open = Ell(false), loop = Ell(true);
  ExpectNear(open.PositionAt(-3.f), {0, 0, 0});
  ExpectNear(open.PositionAt(40.f), {10, 0, 5});
  ExpectNear(loop.PositionAt(loop.length() + 2.f), {2, 0, 0});
  // One whole lap back from 12 m comes to the same place as 12 m.
  ExpectNear(loop.PositionAt(-loop.length() + 12.f), {10, 0, 2});
  // Wrapped distances run from 0 up to but not including the length, so a full lap is the start.
  EXPECT_FLOAT_EQ(loop.Wrap(loop.length()), 0.f);
}

TEST(Path, ASmoothCurvePassesThroughEveryPointWithoutOvershooting) {
  for (bool closed : {false, true}) {
    Path curve = Ell(closed, Path::Curve::CatmullRom);
    for (int i = 0; i < curve.pointCount(); ++i)
      ExpectNear(curve.PositionAt(curve.DistanceOfPoint(i)), curve.point(i), 1e-3f);
    // The centripetal curve stays close to the corner instead of swinging wide past it.
    for (float d = 0.f; d < curve.length(); d += 0.25f) {
      Vector3 p = curve.PositionAt(d);
      // The corner is at x = 10, z = 0, so the curve may bulge less than 1 m beyond it on either
      // side.
      EXPECT_LT(p.x, 11.f) << "at " << d;
      EXPECT_GT(p.z, -1.f) << "at " << d;
    }
    // Arc lengths are measured on the curve: a little longer than the chords.
    EXPECT_GT(curve.length(), Ell(closed).length());
    EXPECT_LT(curve.length(), Ell(closed).length() * 1.1f);
  }
}

TEST(Path, ACurveIsMeasuredSoThatEqualDistancesAreEqualSteps) {
  Path curve({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true, Path::Curve::CatmullRom);
  const float step = 0.5f;
  Vector3 prev = curve.PositionAt(0.f);
  for (float d = step; d <= curve.length(); d += step) {
    Vector3 p = curve.PositionAt(d);
    // This measures the chord, which on a bend is slightly shorter than the 0.5 m of arc, hence
    // the 2 percent of slack.
    EXPECT_NEAR(glm::length(p - prev), step, step * 0.02f) << "at " << d;
    prev = p;
  }
}

TEST(Path, RefusesPointsThatMakeNoPath) {
  EXPECT_THROW(Path({{1, 2, 3}}, false), std::invalid_argument);
  // Closing the path does not help when all points coincide, as its length is still zero.
  EXPECT_THROW(Path({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, true), std::invalid_argument);
  EXPECT_THROW(Path({{0, 0, 0}, {NAN, 0, 0}}, false), std::invalid_argument);
  // Two points 1 cm apart are distinct enough.
  EXPECT_NO_THROW(Path({{0, 0, 0}, {0, 0, 0.01f}}, false));
  // Repeated points are fine: the empty segment between them is skipped.
  Path doubled({{0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 0, 5}}, false);
  EXPECT_FLOAT_EQ(doubled.length(), 10.f);
  // Points 1 and 2 both lie at 5 m. The direction there has to come from the leg after them,
  // because the empty segment has none.
  ExpectNear(doubled.DirectionAt(5.f), {0, 0, 1});
}

TEST(Path, ReadsAPolylineFromContent) {
  nlohmann::json j = nlohmann::json::parse(
      R"({"points": [[0, 0, 0], [10, 0, 0], [10, 0, 5]], "closed": true, "curve": "catmullRom"})");
  Path p = Path::FromContent(ContentNode(&j, "cutscene.json", "slowCar"));
  EXPECT_EQ(p.pointCount(), 3);
  EXPECT_TRUE(p.closed());
  EXPECT_EQ(p.curve(), Path::Curve::CatmullRom);

  // With `closed` and `curve` left out, the path is open and linear.
  nlohmann::json plain = nlohmann::json::parse(R"({"points": [[0, 0, 0], [0, 0, 4]]})");
  Path q = Path::FromContent(ContentNode(&plain, "cutscene.json", "walker"));
  EXPECT_FALSE(q.closed());
  EXPECT_EQ(q.curve(), Path::Curve::Linear);
  EXPECT_FLOAT_EQ(q.length(), 4.f);
}

TEST(Path, ABadPolylineInContentNamesTheFieldAndWhatWasExpected) {
  struct Case {
    const char* json;
    const char* message;
  };
  // The "walker" given to ContentNode starts the field name in each message, and a bad point is
  // named by its index. Points that are all equal, for which the constructor throws
  // invalid_argument, have to arrive here as a ContentError naming the field.
  const Case cases[] = {
      {R"({"closed": true})", "cutscene.json: walker.points: expected a value"},
      {R"({"points": [[0, 0, 0]]})", "walker.points: expected a list of at least two points"},
      {R"({"points": [[0, 0, 0], [1, 0]]})", "walker.points[1]: expected [x, y, z]"},
      {R"({"points": [[0, 0, 0], [0, 0, 0]]})", "walker.points: expected points that are not all"},
      {R"({"points": [[0, 0, 0], [1, 0, 0]], "curve": "bezier"})",
       "walker.curve: expected \"linear\" or \"catmullRom\""},
      {R"({"points": [[0, 0, 0], [1, 0, 0]], "closed": "yes"})", "walker.closed: expected true"},
  };
  for (const auto& c : cases) {
    nlohmann::json j = nlohmann::json::parse(c.json);
    try {
      Path::FromContent(ContentNode(&j, "cutscene.json", "walker"));
      // Reached only when nothing was thrown; without it, content that is wrongly accepted would
      // pass unnoticed.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.json << " gave: " << e.what();
    }
  }
}
