/*
 * Resolves a video's name to a path, using the media folder for bare names.
 */
#include "engine/platform/MediaFolder.h"

#include <cstdlib>

namespace mc {

std::filesystem::path MediaDir() {
  // A variable set to an empty string counts as unset.
  if (const char* dir = std::getenv("MECHCITY_MEDIA_DIR"); dir && *dir) return dir;
  return MECHCITY_MEDIA_DIR;
}

std::filesystem::path MediaFile(const std::string& name) {
  std::filesystem::path p(name);
  if (p.is_absolute() || p.has_parent_path()) return p;
  return MediaDir() / p;
}

}  // namespace mc
