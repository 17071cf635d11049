#pragma once
// Navigation meshes kept on disk between runs, one file per cache key. A file is trusted only
// when it is a regular file of sane size whose header names this format, this key and this
// machine's layout, and whose contents match their checksum; anything else is rebuilt.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/nav/detail/NavMeshTiles.h"

namespace mc::detail {

inline constexpr std::uintmax_t kMaxNavMeshFileBytes = 64ull << 20;

std::filesystem::path NavMeshFileName(const std::filesystem::path& folder, std::uint64_t key);

// False, with the reason in `why`, when the file is missing or not to be trusted. `out` takes the
// tiles; its settings are left for the caller (the key already covers them).
bool ReadNavMeshFile(const std::filesystem::path& file, std::uint64_t key, NavMeshTiles& out,
                     std::string& why);
// Writes through a temporary file and a rename, so a reader never sees half a file. False with
// the reason when the folder or file cannot be written.
bool WriteNavMeshFile(const std::filesystem::path& file, std::uint64_t key,
                      const NavMeshTiles& tiles, std::string& why);

// Gives the contents of a file this key and the checksum its bytes have, as anyone can: what a
// crafted file does. For the tests and the fuzz target of the reader.
void ResealNavMeshFile(std::string& bytes, std::uint64_t key);

// True when Detour tile data is exactly as long as its header says.
bool TileDataIsWhole(const unsigned char* data, std::size_t size);

}  // namespace mc::detail
