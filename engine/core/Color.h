/*
 * A plain value of four floats that starts as opaque white, is compared exactly component by
 * component, and is neither clamped nor checked.
 */
#pragma once
// RGBA colour, components 0..1.
namespace mc {

struct Color {
  float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace mc
