#include "engine/app/UserFolders.h"

#include <cstdlib>

namespace mc {

namespace fs = std::filesystem;

namespace {
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}
}  // namespace

fs::path DefaultDataFolder(const std::string& app) {
  if (const char* xdg = Env("XDG_DATA_HOME")) return fs::path(xdg) / app;
  if (const char* home = Env("HOME")) return fs::path(home) / ".local" / "share" / app;
  return fs::current_path() / (app + "-data");
}

fs::path CacheFolder(const std::string& app) {
  if (const char* xdg = Env("XDG_CACHE_HOME")) return fs::path(xdg) / app;
  if (const char* home = Env("HOME")) return fs::path(home) / ".cache" / app;
  return {};
}

bool HasDisplay() {
  return Env("DISPLAY") || Env("WAYLAND_DISPLAY");
}

}  // namespace mc
