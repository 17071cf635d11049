// Navigation cache files as anyone can write them: the target seals every input with the right
// key and checksum, so the reader's checks behind the checksum are what it meets. A file the
// reader takes must load into Detour and answer queries without a fault.
#include <cstring>
#include <string>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/detail/DetourLayout.h"
#include "engine/nav/detail/NavMeshFile.h"
#include "engine/nav/detail/NavRuntime.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace mc;
  constexpr std::uint64_t kKey = 0x5eed;
  std::string bytes(fuzz::AsText(data, size));
  detail::ResealNavMeshFile(bytes, kKey);
  const auto file = fuzz::ScratchFolder() / "mesh.navmesh";
  fuzz::WriteFile(file, bytes);

  // The city's grid: tiles of 64 cells of 0.3 m (the seed is one of its files).
  detail::NavMeshTiles tiles;
  tiles.settings.cellSize = 0.3f;
  tiles.settings.tileSize = 64;
  std::string why;
  if (!detail::ReadNavMeshFile(file, kKey, tiles, why)) return 0;
  detail::NavRuntime runtime;
  if (!runtime.Load(tiles, 4, why)) return 0;
  // Queries walk every array a tile has: its tree, polygons, links and detail meshes.
  // From a quarter to three quarters across the first tile's bounds.
  if (tiles.tiles.empty()) return 0;
  float bounds[6];
  std::memcpy(bounds, tiles.tiles[0].data() + detail::detour_layout::kBoundsOffset, sizeof bounds);
  auto across = [&](float f) {
    return Vector3{bounds[0] + f * (bounds[3] - bounds[0]), bounds[1] + f * (bounds[4] - bounds[1]),
                   bounds[2] + f * (bounds[5] - bounds[2])};
  };
  const Vector3 a = across(0.25f), b = across(0.75f);
  NavMeshHit hit;
  runtime.SamplePosition(a, hit, 30.f);
  runtime.Raycast(a, b, hit);
  NavMeshPath path;
  runtime.CalculatePath(a, b, path);
  std::vector<Vector3> triangles, outline;
  runtime.Surface(triangles, outline);
  return 0;
}
