#pragma once
// Small geometry of the bot's steering: the ground plane, compass bearings and local directions.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Math.h"

namespace mc::bot {

inline float HorizontalDistance(const Vector3& a, const Vector3& b) {
  return std::hypot(b.x - a.x, b.z - a.z);
}
// Degrees from north (+Z) towards east (+X), as a body's yaw.
inline float Bearing(const Vector3& from, const Vector3& to) {
  return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}
inline Vector3 ForwardOf(float yaw) {
  float r = glm::radians(yaw);
  return {std::sin(r), 0.f, std::cos(r)};
}
inline Vector3 RightOf(float yaw) {
  float r = glm::radians(yaw);
  return {std::cos(r), 0.f, -std::sin(r)};
}
inline float HorizontalSpeed(const Vector3& v) {
  return std::hypot(v.x, v.z);
}

// "(x, y, z)" to a tenth of a metre, for the log.
inline std::string Where(const Vector3& p) {
  char s[64];
  std::snprintf(s, sizeof s, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return s;
}

}  // namespace mc::bot
