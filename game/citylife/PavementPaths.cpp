/*
 * Turns the gaps between sorted streets into blocks, then insets each block to get its walking
 * loop.
 */
#include "game/citylife/PavementPaths.h"

#include <algorithm>

namespace mc {

std::vector<PavementBlock> PavementBlocks(const StreetGrid& grid) {
  std::vector<float> xs = grid.alongZ, zs = grid.alongX;
  std::sort(xs.begin(), xs.end());
  std::sort(zs.begin(), zs.end());
  const float half = grid.width / 2;
  std::vector<PavementBlock> blocks;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i)
    for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
      // Streets centred at 0 and 50 with width 10 leave a block from 5 to 45.
      PavementBlock b{xs[i] + half, zs[j] + half, xs[i + 1] - half, zs[j + 1] - half};
      // Streets closer together than their width leave no block between them.
      if (b.x1 <= b.x0 || b.z1 <= b.z0) continue;
      const Vector2 c = b.centre();
      const bool cut = std::any_of(grid.cuts.begin(), grid.cuts.end(), [&](const auto& a) {
        return c.x > a.x0 && c.x < a.x1 && c.y > a.z0 && c.y < a.z1;
      });
      if (!cut) blocks.push_back(b);
    }
  return blocks;
}

float PavementInset(WalkWay way) {
  return way == WalkWay::Clockwise ? 0.95f : 0.45f;
}

std::vector<Vector3> PavementLoop(const PavementBlock& block, WalkWay way, float y) {
  const float d = PavementInset(way);
  const float x0 = block.x0 + d, x1 = block.x1 - d, z0 = block.z0 + d, z1 = block.z1 - d;
  // At least 1 must remain after both insets, so a clockwise loop needs a block 2.9 wide, an
  // anticlockwise one 1.9.
  if (x1 - x0 < 1.f || z1 - z0 < 1.f) return {};
  // Clockwise from above: along the north side eastwards, down the east side, and so on.
  std::vector<Vector3> loop{{x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {x0, y, z0}};
  if (way == WalkWay::Anticlockwise) return Reversed(loop);
  return loop;
}

std::vector<Vector3> Reversed(const std::vector<Vector3>& loop) {
  if (loop.empty()) return {};
  std::vector<Vector3> out{loop.front()};
  // Stopping before rend() leaves out the first corner, already placed: A B C D becomes A D C B.
  // Pedestrian::TurnAround relies on this shared start.
  out.insert(out.end(), loop.rbegin(), loop.rend() - 1);
  return out;
}

}  // namespace mc
