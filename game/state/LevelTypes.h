#pragma once
// The level types as the level set-up announces them. The values are fixed: they are what the
// coordinator stores and what the HUD records as flags.
namespace mc {

struct LevelTypes {
  static constexpr int None = 0;
  static constexpr int Shooting = 1;
  static constexpr int Rescue = 2;
  // Rescue and shooting: the kill target alone does not complete the level.
  static constexpr int Dual = 3;

  static constexpr bool IsDual(int type) { return type == Dual; }
};

}  // namespace mc
