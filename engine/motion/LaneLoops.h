#pragma once
// Traffic lanes of a grid of two-way streets, for path movers: closed loops that keep to the
// right-hand side of every street and turn at the crossings with rounded corners.
//
// Seen from above (X to the right, Z up the map), a Right loop runs clockwise just inside a
// rectangle of streets and turns right at each corner; a Left loop runs anticlockwise just
// outside it and turns left across the crossings. Both drive on the right.
//
//   StreetGrid grid{streets, streets, streetWidth};
//   grid.cuts.push_back({water.x0, water.z0, water.x1, water.z1});
//   for (auto& loop : BlockLaneLoops(grid)) lanes.push_back(Path(loop, true,
//   Path::Curve::CatmullRom));
#include <vector>

#include "engine/core/Math.h"

namespace mc {

struct StreetGrid {
  // Where an area cuts the streets (water): no lane crosses it.
  struct Area {
    float x0 = 0.f, z0 = 0.f, x1 = 0.f, z1 = 0.f;
  };

  std::vector<float> alongZ;  // x of each street that runs along Z
  std::vector<float> alongX;  // z of each street that runs along X
  float width = 14.f;         // kerb to kerb; one lane each way
  float height = 0.f;         // y of the lanes
  std::vector<Area> cuts;
};

enum class LaneTurn { Right, Left };

// The loop round the rectangle between streets alongZ[x0] and alongZ[x1] (sorted by position)
// and alongX[z0] and alongX[z1]: points in driving order, the last joining back to the first.
// Empty when the indices do not make a rectangle or a cut crosses one of its streets.
std::vector<Vector3> LaneLoop(const StreetGrid& grid, int x0, int x1, int z0, int z1,
                              LaneTurn turn);

// The Right and the Left loop of every block between neighbouring streets, where no cut is
// in the way.
std::vector<std::vector<Vector3>> BlockLaneLoops(const StreetGrid& grid);

}  // namespace mc
