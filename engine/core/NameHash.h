#pragma once
// FNV-1a of a name: the number that names made at compile time (animation parameters, timed
// sequences) are compared by.
#include <cstdint>
#include <string_view>

namespace mc {

constexpr std::uint32_t NameHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

}  // namespace mc
