#pragma once
// An ordered list of points that something follows: the straight lines between them or a smooth
// curve through them (centripetal Catmull-Rom, which never overshoots into loops at sharp turns),
// open or closed into a loop. Positions are looked up by the distance along the path, so a
// mover at constant speed moves at constant speed on curves too.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace mc {

class ContentNode;

class Path {
 public:
  enum class Curve { Linear, CatmullRom };

  Path() = default;
  // At least two points, not all at one place; throws std::invalid_argument otherwise.
  Path(std::vector<Vector3> points, bool closed, Curve curve = Curve::Linear);

  // A path from content: {"points": [[x, y, z], ...], "closed": false, "curve": "linear" or
  // "catmullRom"}. A bad entry throws ContentError naming the file and the field.
  static Path FromContent(const ContentNode& node);

  bool empty() const { return points_.empty(); }
  bool closed() const { return closed_; }
  Curve curve() const { return curve_; }
  int pointCount() const { return static_cast<int>(points_.size()); }
  const Vector3& point(int index) const { return points_[static_cast<std::size_t>(index)]; }
  const std::vector<Vector3>& points() const { return points_; }

  // Metres along the path; a closed path's length includes the way back to the first point.
  float length() const { return length_; }
  // Distance of point `index` from the start (point 0 is at 0).
  float DistanceOfPoint(int index) const;

  // Distances outside 0..length wrap round on a closed path and stop at the ends of an open one.
  float Wrap(float distance) const;
  Vector3 PositionAt(float distance) const;
  // Unit direction of travel at `distance` (forward along the path).
  Vector3 DirectionAt(float distance) const;

 private:
  struct Segment {
    float start = 0.f;  // distance of the segment's first point
    float length = 0.f;
    // The segment as a cubic of its parameter u in 0..1: ((c3 u + c2) u + c1) u + c0.
    Vector3 c0{0.f}, c1{0.f}, c2{0.f}, c3{0.f};
    // Curves only: distance from the segment start at evenly spaced parameters.
    std::vector<float> samples;

    Vector3 At(float u) const { return ((c3 * u + c2) * u + c1) * u + c0; }
    Vector3 Tangent(float u) const { return (3.f * c3 * u + 2.f * c2) * u + c1; }
  };

  Vector3 Control(int index) const;
  void Shape(int index, Segment& s) const;
  int SegmentAt(float distance) const;
  // The parameter of the segment at `along` metres from its start.
  float ParameterIn(const Segment& s, float along) const;

  std::vector<Vector3> points_;
  bool closed_ = false;
  Curve curve_ = Curve::Linear;
  std::vector<Segment> segments_;
  float length_ = 0.f;
};

}  // namespace mc
