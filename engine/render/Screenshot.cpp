/*
 * Checks that the buffer holds a whole frame, makes the target's folder, encodes the PNG under a
 * temporary name and renames it into place.
 */
#include "engine/render/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace mc {

bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int w, int h) {
  // Widened before multiplying, so a huge frame cannot overflow an int. A longer buffer passes,
  // and its extra bytes are ignored.
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * h * 4) {
    Log::Error("screenshot: no frame to write to " + path);
    return false;
  }
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // Written beside the target and renamed, so a reader never sees half a file.
  std::string tmp = path + ".tmp";
  if (!stbi_write_png(tmp.c_str(), w, h, 4, rgba.data(), w * 4)) {
    Log::Error("screenshot: cannot write " + path);
    std::filesystem::remove(tmp, ec);
    return false;
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    Log::Error("screenshot: cannot write " + path + ": " + ec.message());
    // This overwrites `ec`, so the rename's message has to be logged first.
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace mc
