#pragma once
// Writing frames as PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace mc {

// RGBA pixels, top row first. False (and a log line) when the file cannot be written.
bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width,
              int height);

}  // namespace mc
