#include "apps/mechcity/InstalledData.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace mc {

#ifndef MECHCITY_INSTALLED_DATA
#define MECHCITY_INSTALLED_DATA "../share/mechcity"
#endif

namespace {
// An empty variable counts as unset, as the game's own lookups take it.
void SetUnlessGiven(const char* name, const std::filesystem::path& value) {
  const char* given = std::getenv(name);
  if (!given || !*given) setenv(name, value.c_str(), 1);
}

// The data folder beside a program in an installed tree (the one that holds content/), or
// nothing for a program elsewhere (the build's own).
std::filesystem::path InstalledDataDir(const std::filesystem::path& program) {
  std::error_code ec;
  std::filesystem::path data = program.parent_path() / MECHCITY_INSTALLED_DATA;
  if (!std::filesystem::is_directory(data / "content", ec)) return {};
  return data.lexically_normal();
}
}  // namespace

void UseInstalledData() {
  std::error_code ec;
  // The program itself, not argv[0]: found the same whether it was started by path or by PATH.
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return;
  std::filesystem::path data = InstalledDataDir(program);
  if (data.empty()) return;
  SetUnlessGiven("MECHCITY_CONTENT_DIR", data / "content");
  SetUnlessGiven("MECHCITY_MEDIA_DIR", data / "media");
}

}  // namespace mc
