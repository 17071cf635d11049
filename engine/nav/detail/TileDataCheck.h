#pragma once
// What Detour indexes in a tile, checked before the tile is handed to it. Detour trusts its
// input: a vertex or neighbour index past its array, a polygon of more vertices than a polygon
// holds, or a bounding-volume jump out of the tree is a read out of bounds, not an error. A
// cache file that matches its checksum can still hold any of these (the checksum is no key), so
// every tile read from disk passes this first.
#include <cstddef>
#include <string>

namespace mc::detail {

// True when `data` is a whole tile (TileDataIsWhole) whose every index lies within its arrays,
// whose counts fit a mesh of `maxPolysPerTile` polygons, and whose numbers are finite. Otherwise
// false with what is wrong in `why`.
bool TileDataIsSound(const unsigned char* data, std::size_t size, int maxPolysPerTile,
                     std::string& why);

}  // namespace mc::detail
