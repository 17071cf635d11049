#include "engine/motion/LaneLoops.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mc {

namespace {

// Points on each quarter turn; enough for a smooth curve through them.
constexpr int kArcSteps = 6;
// Straight points just after and before each turn keep the curve straight along the streets.
constexpr float kLeadIn = 1.f;

bool Overlaps(const StreetGrid::Area& a, float x0, float z0, float x1, float z1) {
  return a.x0 < x1 && x0 < a.x1 && a.z0 < z1 && z0 < a.z1;
}

bool Cut(const StreetGrid& grid, float x0, float z0, float x1, float z1) {
  for (const auto& a : grid.cuts)
    if (Overlaps(a, x0, z0, x1, z1)) return true;
  return false;
}

}  // namespace

std::vector<Vector3> LaneLoop(const StreetGrid& grid, int x0, int x1, int z0, int z1,
                              LaneTurn turn) {
  std::vector<float> xs = grid.alongZ, zs = grid.alongX;
  std::sort(xs.begin(), xs.end());
  std::sort(zs.begin(), zs.end());
  const int nx = static_cast<int>(xs.size()), nz = static_cast<int>(zs.size());
  if (x0 < 0 || z0 < 0 || x1 >= nx || z1 >= nz || x0 >= x1 || z0 >= z1) return {};
  if (!(grid.width > 0.f)) return {};
  const float half = grid.width / 2.f, lane = grid.width / 4.f;
  const float X0 = xs[static_cast<std::size_t>(x0)], X1 = xs[static_cast<std::size_t>(x1)];
  const float Z0 = zs[static_cast<std::size_t>(z0)], Z1 = zs[static_cast<std::size_t>(z1)];
  // Streets so close that their crossings touch leave no straight between the turns.
  const float shortest = grid.width + 2.f * kLeadIn;
  if (X1 - X0 < shortest || Z1 - Z0 < shortest) return {};

  // The four streets of the rectangle, crossings included.
  if (Cut(grid, X0 - half, Z0 - half, X1 + half, Z0 + half) ||
      Cut(grid, X0 - half, Z1 - half, X1 + half, Z1 + half) ||
      Cut(grid, X0 - half, Z0 - half, X0 + half, Z1 + half) ||
      Cut(grid, X1 - half, Z0 - half, X1 + half, Z1 + half))
    return {};

  // Corners of the lane centre line in driving order, and the radius that takes a car from
  // the edge of a crossing to the edge it leaves by, round the kerb of the block's corner.
  std::array<Vector2, 4> corners;
  float radius;
  if (turn == LaneTurn::Right) {
    const float a = X0 + lane, b = X1 - lane, c = Z0 + lane, d = Z1 - lane;
    corners = {Vector2{a, d}, Vector2{b, d}, Vector2{b, c}, Vector2{a, c}};
    radius = half - lane;
  } else {
    const float a = X0 - lane, b = X1 + lane, c = Z0 - lane, d = Z1 + lane;
    corners = {Vector2{b, d}, Vector2{a, d}, Vector2{a, c}, Vector2{b, c}};
    radius = half + lane;
  }

  std::vector<Vector3> points;
  auto add = [&](const Vector2& p) { points.push_back({p.x, grid.height, p.y}); };
  for (int i = 0; i < 4; ++i) {
    const Vector2 prev = corners[static_cast<std::size_t>((i + 3) % 4)];
    const Vector2 corner = corners[static_cast<std::size_t>(i)];
    const Vector2 next = corners[static_cast<std::size_t>((i + 1) % 4)];
    const Vector2 in = glm::normalize(corner - prev), out = glm::normalize(next - corner);
    const Vector2 arcStart = corner - in * radius;
    const Vector2 centre = arcStart + out * radius;
    add(arcStart - in * kLeadIn);
    for (int k = 0; k <= kArcSteps; ++k) {
      const float phi = static_cast<float>(k) / kArcSteps * (math::Deg2Rad * 90.f);
      add(centre - out * (radius * std::cos(phi)) + in * (radius * std::sin(phi)));
    }
    add(corner + out * (radius + kLeadIn));
  }
  return points;
}

std::vector<std::vector<Vector3>> BlockLaneLoops(const StreetGrid& grid) {
  std::vector<std::vector<Vector3>> loops;
  const int nx = static_cast<int>(grid.alongZ.size()), nz = static_cast<int>(grid.alongX.size());
  for (int i = 0; i + 1 < nx; ++i)
    for (int j = 0; j + 1 < nz; ++j)
      for (LaneTurn turn : {LaneTurn::Right, LaneTurn::Left}) {
        auto loop = LaneLoop(grid, i, i + 1, j, j + 1, turn);
        if (!loop.empty()) loops.push_back(std::move(loop));
      }
  return loops;
}

}  // namespace mc
