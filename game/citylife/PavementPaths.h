#pragma once
// Walking loops round the city's blocks, on the pavement between the kerb and the buildings,
// built from the same street grid as the traffic lanes. Seen from above (X right, Z up), the
// clockwise loop has the buildings on the walker's right and runs further from the kerb; the
// anticlockwise loop keeps to the kerb: people keep to the right both ways.
#include <vector>

#include "engine/core/Math.h"
#include "engine/motion/LaneLoops.h"

namespace mc {

struct PavementBlock {
  float x0 = 0.f, z0 = 0.f, x1 = 0.f, z1 = 0.f;  // kerb to kerb
  Vector2 centre() const { return {(x0 + x1) / 2, (z0 + z1) / 2}; }
};

enum class WalkWay { Clockwise, Anticlockwise };

// The blocks between neighbouring streets that no cut (water) takes away: the block whose
// centre lies in a cut is not there.
std::vector<PavementBlock> PavementBlocks(const StreetGrid& grid);

// How far from the kerb each way walks.
float PavementInset(WalkWay way);

// The loop round `block` at height `y`: corner points in walking order, the last joining back
// to the first. Empty when the block is too small to walk round.
std::vector<Vector3> PavementLoop(const PavementBlock& block, WalkWay way, float y);

// The same loop walked the other way round, starting at the same point.
std::vector<Vector3> Reversed(const std::vector<Vector3>& loop);

}  // namespace mc
