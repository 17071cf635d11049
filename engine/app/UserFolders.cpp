#include "engine/app/UserFolders.h"

#include <cstdlib>

#ifdef __EMSCRIPTEN__
// web/src/library-mechcity.js: 1 in a page, 0 under node.
extern "C" int mc_web_has_document();
#endif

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
#ifdef __EMSCRIPTEN__
  // A page draws on its canvas; node has no screen.
  return mc_web_has_document() != 0;
#else
  return Env("DISPLAY") || Env("WAYLAND_DISPLAY");
#endif
}

}  // namespace mc
