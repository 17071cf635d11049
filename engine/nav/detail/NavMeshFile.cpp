/*
 * Stores a mesh as one flat file, a fixed header followed by length-prefixed tiles, and loads it
 * back. Writer and reader share the header struct, the checksum helper and the payload order, so a
 * change on one side needs the same change on the other. Reading goes from cheap tests (file type,
 * size, header) to costly ones (checksum, then the tiles), and hands over a result only once the
 * whole payload has been used up. Writing builds the complete payload in memory first, then puts
 * it in place through a temporary file.
 */
#include "engine/nav/detail/NavMeshFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/TempFiles.h"
#include "engine/nav/detail/DetourLayout.h"
#include "engine/nav/detail/Fingerprint.h"
#include "engine/nav/detail/NavMeshFormat.h"
#include "engine/nav/detail/TileDataCheck.h"

namespace mc::detail {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'M', 'C', 'N', 'A', 'V', 'M', 'S', 'H'};
// Reads back as another value on a machine of the other byte order.
constexpr std::uint32_t kByteOrderMark = 0x01020304u;

// Copied to and from disk as raw bytes, so the order and sizes of the fields are the file format.
// They add up to 72 bytes with the 64-bit ones on multiples of 8, which leaves no padding.
struct FileHeader {
  char magic[8];
  std::uint32_t byteOrder;
  std::uint32_t formatVersion;
  std::uint32_t detourVersion;
  std::uint32_t tileCount;
  std::uint64_t key;
  float origin[3];
  float tileWidth;
  std::int32_t maxTiles;
  std::int32_t maxPolysPerTile;
  std::uint64_t payloadBytes;
  std::uint64_t payloadChecksum;
};

// The payload goes in as a single Add call, because Fingerprint also mixes in a counter per call:
// the same bytes split over two calls would not give the same value.
std::uint64_t Checksum(const unsigned char* data, std::size_t size) {
  Fingerprint f;
  f.Add(data, size);
  return f.value();
}

// Rounds up to a multiple of 4: 5 becomes 8 & ~3 = 8, and 8 becomes 11 & ~3 = 8.
std::size_t Align4(std::size_t n) {
  return (n + 3) & ~static_cast<std::size_t>(3);
}

// The grid the builder makes for these settings: tiles of tileSize cells, a power of two of them,
// and 2^22 polygon ids shared out between the tiles, laid from a finite origin.
bool TileGridIsSound(const FileHeader& h, const NavMeshBuildSettings& settings) {
  constexpr float kFarthest = 1e7f;
  // The negated <= also refuses a NaN, for which the comparison is false.
  for (float v : h.origin)
    if (!(std::fabs(v) <= kFarthest)) return false;
  // A power of two shares no bit with the number below it: 8 & 7 is 0, but 12 & 11 is 8.
  const bool powerOfTwo = h.maxTiles > 0 && (h.maxTiles & (h.maxTiles - 1)) == 0;
  // Comparing floats exactly works because BuildTiles computes tileWidth with this same product.
  // The 64-bit multiplication can't overflow, and its equality with 2^22 forces maxPolysPerTile to
  // be positive: 8 tiles need 524288 each.
  return h.tileWidth == static_cast<float>(settings.tileSize) * settings.cellSize &&
         h.tileWidth > 0.f && powerOfTwo && h.maxTiles <= (1 << 22) &&
         static_cast<std::int64_t>(h.maxTiles) * h.maxPolysPerTile == (1 << 22) &&
         h.tileCount <= static_cast<std::uint32_t>(h.maxTiles);
}

}  // namespace

fs::path NavMeshFileName(const fs::path& folder, std::uint64_t key) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(key));
  return folder / name;
}

bool TileDataIsWhole(const unsigned char* data, std::size_t size) {
  namespace layout = detour_layout;
  if (size < layout::kMeshHeader) return false;
  // Copied out byte by byte, since a tile inside a larger payload need not start at an aligned
  // address.
  auto intAt = [data](std::size_t offset) {
    std::int32_t v;
    std::memcpy(&v, data + offset, sizeof v);
    return v;
  };
  if (intAt(layout::kMagicOffset) != layout::kMagic ||
      intAt(layout::kVersionOffset) != layout::kVersion)
    return false;
  // polyCount, vertCount, maxLinkCount, detailMeshCount, detailVertCount, detailTriCount,
  // bvNodeCount, offMeshConCount
  std::size_t c[8];
  for (int i = 0; i < 8; ++i) {
    const std::int32_t v = intAt(layout::kPolyCountOffset + 4 * static_cast<std::size_t>(i));
    // A negative count would become a huge size_t in the cast below.
    if (v < 0 || v > (1 << 24)) return false;
    c[i] = static_cast<std::size_t>(v);
  }
  // The layout Detour reads the tile with (see dtNavMesh::addTile).
  const std::size_t expected =
      Align4(layout::kMeshHeader) + Align4(sizeof(float) * 3 * c[1]) +
      Align4(layout::kPoly * c[0]) + Align4(layout::kLink * c[2]) +
      Align4(layout::kPolyDetail * c[3]) + Align4(sizeof(float) * 3 * c[4]) + Align4(4 * c[5]) +
      Align4(layout::kBvNode * c[6]) + Align4(layout::kOffMeshConnection * c[7]);
  return expected == size;
}

// `out.settings` is also an input: the grid test compares the file with it, so the caller fills it
// in first. On failure `out` is left as it was.
bool ReadNavMeshFile(const fs::path& file, std::uint64_t key, NavMeshTiles& out, std::string& why) {
  std::error_code ec;
  const fs::file_status st = fs::status(file, ec);
  if (ec || !fs::exists(st)) {
    why = "no cached mesh";
    return false;
  }
  if (!fs::is_regular_file(st)) {
    why = "not a regular file";
    return false;
  }
  const std::uintmax_t size = fs::file_size(file, ec);
  // The lower bound keeps the later subtraction of the header size from wrapping; the upper one,
  // with the payloadBytes test, limits the payload allocation.
  if (ec || size < sizeof(FileHeader) || size > kMaxNavMeshFileBytes) {
    why = "a file of the wrong size";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  FileHeader h;
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) {
    why = "cannot be read";
    return false;
  }
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.byteOrder != kByteOrderMark ||
      h.formatVersion != kNavMeshFormatVersion || h.detourVersion != DetourDataVersion()) {
    why = "not a mesh file of this build";
    return false;
  }
  if (h.key != key) {
    why = "a mesh of other scenery";
    return false;
  }
  if (h.payloadBytes != size - sizeof(FileHeader)) {
    why = "torn (its length does not match its header)";
    return false;
  }
  std::vector<unsigned char> payload(static_cast<std::size_t>(h.payloadBytes));
  if (!in.read(reinterpret_cast<char*>(payload.data()),
               static_cast<std::streamsize>(payload.size()))) {
    why = "torn (it ends early)";
    return false;
  }
  if (Checksum(payload.data(), payload.size()) != h.payloadChecksum) {
    why = "damaged (its checksum does not match)";
    return false;
  }
  // Has to pass before the tile loop, which hands maxPolysPerTile to TileDataIsSound, where it is
  // cast to an unsigned size.
  if (!TileGridIsSound(h, out.settings)) {
    why = "damaged (a bad tile grid)";
    return false;
  }
  NavMeshTiles tiles;
  std::memcpy(tiles.origin, h.origin, sizeof h.origin);
  tiles.tileWidth = h.tileWidth;
  tiles.maxTiles = h.maxTiles;
  tiles.maxPolysPerTile = h.maxPolysPerTile;
  std::size_t at = 0;
  for (std::uint32_t i = 0; i < h.tileCount; ++i) {
    std::uint32_t bytes = 0;
    // `at` never passes payload.size(), so this subtraction can't wrap, whereas at + bytes could
    // where size_t has 32 bits.
    if (payload.size() - at < sizeof bytes) {
      why = "damaged (a tile is cut short)";
      return false;
    }
    std::memcpy(&bytes, payload.data() + at, sizeof bytes);
    at += sizeof bytes;
    if (payload.size() - at < bytes) {
      why = "damaged (a tile is cut short)";
      return false;
    }
    std::string problem;
    if (!TileDataIsSound(payload.data() + at, bytes, h.maxPolysPerTile, problem)) {
      why = "damaged (" + problem + ")";
      return false;
    }
    tiles.tiles.emplace_back(payload.begin() + static_cast<std::ptrdiff_t>(at),
                             payload.begin() + static_cast<std::ptrdiff_t>(at + bytes));
    at += bytes;
  }
  if (at != payload.size()) {
    why = "damaged (bytes after the last tile)";
    return false;
  }
  tiles.settings = out.settings;
  out = std::move(tiles);
  return true;
}

// Contents shorter than a header stay unchanged. Otherwise only key, length and checksum are
// rewritten, so the reader still meets the other header fields and the payload as they were given.
void ResealNavMeshFile(std::string& bytes, std::uint64_t key) {
  if (bytes.size() < sizeof(FileHeader)) return;
  FileHeader h;
  std::memcpy(&h, bytes.data(), sizeof h);
  h.key = key;
  h.payloadBytes = bytes.size() - sizeof h;
  h.payloadChecksum =
      Checksum(reinterpret_cast<const unsigned char*>(bytes.data()) + sizeof h, h.payloadBytes);
  std::memcpy(bytes.data(), &h, sizeof h);
}

bool WriteNavMeshFile(const fs::path& file, std::uint64_t key, const NavMeshTiles& tiles,
                      std::string& why) {
  std::vector<unsigned char> payload;
  payload.reserve(tiles.byteCount() + tiles.tiles.size() * 4);
  // Each tile is preceded by its length in 4 bytes: tiles of 100 and 60 bytes make a payload of
  // 104 + 64 = 168.
  for (const auto& t : tiles.tiles) {
    const auto bytes = static_cast<std::uint32_t>(t.size());
    const auto* b = reinterpret_cast<const unsigned char*>(&bytes);
    payload.insert(payload.end(), b, b + sizeof bytes);
    payload.insert(payload.end(), t.begin(), t.end());
  }
  FileHeader h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.byteOrder = kByteOrderMark;
  h.formatVersion = kNavMeshFormatVersion;
  h.detourVersion = DetourDataVersion();
  h.tileCount = static_cast<std::uint32_t>(tiles.tiles.size());
  h.key = key;
  std::memcpy(h.origin, tiles.origin, sizeof h.origin);
  h.tileWidth = tiles.tileWidth;
  h.maxTiles = tiles.maxTiles;
  h.maxPolysPerTile = tiles.maxPolysPerTile;
  h.payloadBytes = payload.size();
  h.payloadChecksum = Checksum(payload.data(), payload.size());
  // The reader refuses files above the same limit, so a larger one would never be loaded.
  if (sizeof h + payload.size() > kMaxNavMeshFileBytes) {
    why = "the mesh is larger than a cache file may be";
    return false;
  }

  // The result is not examined here: without the folder, the stream below fails to open and that
  // is reported.
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // Several runs may fill the cache at once: each writes its own file, then renames it.
  const fs::path tmp = TempPathFor(file);
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(payload.data()),
              static_cast<std::streamsize>(payload.size()));
    // Closed before the test, because buffered bytes may fail to reach the disk only when they are
    // flushed.
    out.close();
    if (!out) {
      fs::remove(tmp, ec);
      why = "cannot write " + tmp.string();
      return false;
    }
  }
  fs::rename(tmp, file, ec);
  if (ec) {
    fs::remove(tmp, ec);
    why = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace mc::detail
