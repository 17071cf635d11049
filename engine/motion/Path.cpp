/*
 * Turns a list of points into cubic segments, each with its start distance and length, so that a
 * distance along the path gives a position or a direction. The constructor checks the points,
 * shapes the segments in order and adds up their lengths. A lookup wraps the distance, finds the
 * segment by binary search, converts the remainder into the cubic's parameter and evaluates it
 * there. Lookups only read what the constructor built.
 */
#include "engine/motion/Path.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/ContentFile.h"

namespace mc {

namespace {

// Arc-length table resolution of curved segments.
constexpr float kSampleSpacing = 0.1f;
constexpr int kMinSamples = 16;
constexpr int kMaxSamples = 1024;

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Knot spacing of the centripetal curve; coincident points get a tiny step instead of zero.
float Knot(const Vector3& a, const Vector3& b) {
  // Shape divides by these spacings, so a zero would turn the tangents into NaN.
  return std::max(std::sqrt(glm::length(b - a)), 1e-4f);
}

}  // namespace

Path::Path(std::vector<Vector3> points, bool closed, Curve curve)
    : points_(std::move(points)), closed_(closed), curve_(curve) {
  if (points_.size() < 2) throw std::invalid_argument("a path needs at least two points");
  for (const auto& p : points_)
    if (!Finite(p)) throw std::invalid_argument("a path point is not a finite position");

  const int n = pointCount();
  // A closed path has one more segment, from the last point back to the first: four points make
  // four segments closed and three open.
  const int count = closed_ ? n : n - 1;
  segments_.resize(static_cast<std::size_t>(count));
  float start = 0.f;
  for (int i = 0; i < count; ++i) {
    Segment& s = segments_[static_cast<std::size_t>(i)];
    s.start = start;
    Shape(i, s);
    if (curve_ == Curve::Linear) {
      s.length = glm::length(s.c1);
    } else {
      int steps =
          static_cast<int>(std::ceil(glm::length(point((i + 1) % n) - point(i)) / kSampleSpacing));
      // A chord of 1 m asks for 10 steps and gets 16; one of 200 m asks for about 2000 and gets
      // 1024.
      steps = std::clamp(steps, kMinSamples, kMaxSamples);
      s.samples.resize(static_cast<std::size_t>(steps) + 1);
      Vector3 prev = s.c0;
      float along = 0.f;
      // Adds up short chords. samples[0] stays 0 and the values never fall, which the binary
      // search in ParameterIn relies on.
      for (int k = 1; k <= steps; ++k) {
        Vector3 p = s.At(static_cast<float>(k) / static_cast<float>(steps));
        along += glm::length(p - prev);
        s.samples[static_cast<std::size_t>(k)] = along;
        prev = p;
      }
      s.length = along;
    }
    start += s.length;
  }
  length_ = start;
  // The negated test also refuses a NaN length.
  if (!(length_ > 1e-4f)) throw std::invalid_argument("a path's points are all at one place");
}

Path Path::FromContent(const ContentNode& node) {
  ContentNode list = node["points"];
  std::vector<Vector3> points;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Vector3 p = list[i].Vec3();
    if (!Finite(p)) list[i].Fail("finite coordinates");
    points.push_back(p);
  }
  if (points.size() < 2) list.Fail("a list of at least two points");
  bool closed = node.Bool("closed", false);
  std::string curveName = node.String("curve", "linear");
  Curve curve = Curve::Linear;
  if (curveName == "catmullRom")
    curve = Curve::CatmullRom;
  else if (curveName != "linear")
    node["curve"].Fail("\"linear\" or \"catmullRom\"");
  try {
    // The count and the coordinates were checked above, so the refusal left to translate is the
    // one for a path without length.
    return Path(std::move(points), closed, curve);
  } catch (const std::invalid_argument&) {
    list.Fail("points that are not all at one place");
  }
}

float Path::DistanceOfPoint(int index) const {
  if (index <= 0) return 0.f;
  // On an open path of three points, index 2 is past the two segments and gives the full length,
  // which is where the last point lies.
  if (index >= static_cast<int>(segments_.size())) return length_;
  return segments_[static_cast<std::size_t>(index)].start;
}

float Path::Wrap(float distance) const {
  if (!closed_) return std::clamp(distance, 0.f, length_);
  // With a length of 10, 12 becomes 2, -3 becomes 7 and 10 becomes 0. The last test catches a tiny
  // negative remainder that rounds up to the length itself when added to it.
  float d = std::fmod(distance, length_);
  if (d < 0.f) d += length_;
  return d >= length_ ? 0.f : d;
}

Vector3 Path::Control(int index) const {
  const int n = pointCount();
  // The remainder of a negative index is negative in C++, so n is added before the second one:
  // index -1 gives the last point.
  if (closed_) return point(((index % n) + n) % n);
  // Open ends continue straight on, so the curve leaves and enters its end points smoothly.
  if (index < 0) return 2.f * point(0) - point(1);
  if (index >= n) return 2.f * point(n - 1) - point(n - 2);
  return point(index);
}

void Path::Shape(int index, Segment& s) const {
  const Vector3 p1 = point(index), p2 = point((index + 1) % pointCount());
  s.c0 = p1;
  if (curve_ == Curve::Linear) {
    s.c1 = p2 - p1;
    return;
  }
  // The centripetal Catmull-Rom segment from p1 to p2, written as the cubic with the same end
  // tangents (knots spaced by the square root of the distances between the points).
  const Vector3 p0 = Control(index - 1), p3 = Control(index + 2);
  const float d01 = Knot(p0, p1), d12 = Knot(p1, p2), d23 = Knot(p2, p3);
  // The factor d12 rescales the tangents from knot spacing to u in 0..1. Evenly spaced points at x
  // = 0, 1, 2 and 3 give m1 = m2 = 1, so c2 and c3 come out as 0 and the segment is straight.
  const Vector3 m1 = d12 * ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12);
  const Vector3 m2 = d12 * ((p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23);
  s.c1 = m1;
  s.c2 = -3.f * p1 + 3.f * p2 - 2.f * m1 - m2;
  s.c3 = 2.f * p1 - 2.f * p2 + m1 + m2;
}

int Path::SegmentAt(float distance) const {
  // Finds the first segment that starts beyond the distance and steps back one. With starts 0, 5,
  // 5 and 9, distance 5 gives segment 2, passing over the empty segment 1.
  auto it = std::upper_bound(segments_.begin(), segments_.end(), distance,
                             [](float d, const Segment& s) { return d < s.start; });
  int index = static_cast<int>(it - segments_.begin()) - 1;
  return std::clamp(index, 0, static_cast<int>(segments_.size()) - 1);
}

float Path::ParameterIn(const Segment& s, float along) const {
  if (s.length <= 0.f) return 0.f;
  along = std::clamp(along, 0.f, s.length);
  if (s.samples.empty()) return along / s.length;
  const int steps = static_cast<int>(s.samples.size()) - 1;
  // Finds the pair of samples around `along` and interpolates between them. With samples 0, 1 and
  // 3, 2 m lies halfway through the second step, so u = (1 + 0.5) / 2 = 0.75.
  auto it = std::upper_bound(s.samples.begin(), s.samples.end(), along);
  int k = std::clamp(static_cast<int>(it - s.samples.begin()) - 1, 0, steps - 1);
  float lo = s.samples[static_cast<std::size_t>(k)],
        hi = s.samples[static_cast<std::size_t>(k) + 1];
  float frac = hi > lo ? (along - lo) / (hi - lo) : 0.f;
  return (static_cast<float>(k) + frac) / static_cast<float>(steps);
}

Vector3 Path::PositionAt(float distance) const {
  if (segments_.empty()) return Vector3{0.f};
  const float d = Wrap(distance);
  const Segment& s = segments_[static_cast<std::size_t>(SegmentAt(d))];
  return s.At(ParameterIn(s, d - s.start));
}

Vector3 Path::DirectionAt(float distance) const {
  if (segments_.empty()) return math::Forward;
  const float d = Wrap(distance);
  const int seg = SegmentAt(d), count = static_cast<int>(segments_.size());
  // A point belongs to the segment that leaves it. Repeated points make empty segments: take
  // the next real one (or, at the open end, the last one before).
  auto direction = [this, d](int index) {
    const Segment& s = segments_[static_cast<std::size_t>(index)];
    Vector3 t = s.Tangent(ParameterIn(s, d - s.start));
    float len = glm::length(t);
    // Where the tangent vanishes, the straight line from the segment's start to its end gives the
    // direction.
    return len > 1e-6f ? t / len : glm::normalize(s.At(1.f) - s.c0);
  };
  for (int i = 0; i < count; ++i) {
    int s = closed_ ? (seg + i) % count : seg + i;
    if (s >= count) break;
    if (segments_[static_cast<std::size_t>(s)].length > 0.f) return direction(s);
  }
  // Matters for open paths only, since on a closed one the loop above has already tried every
  // segment.
  for (int s = seg - 1; s >= 0; --s)
    if (segments_[static_cast<std::size_t>(s)].length > 0.f) return direction(s);
  return math::Forward;
}

}  // namespace mc
