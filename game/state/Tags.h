#pragma once
// The tags the game uses as identities. The engine finds Camera::main by the same
// "MainCamera" tag.
#include <string_view>

namespace mc {

struct Tags {
  // The played robot.
  static constexpr std::string_view Player = "Player";
  // A living enemy; a dead one is retagged Untagged.
  static constexpr std::string_view Enemy = "Enemy";
  // The camera the flying robot steers by.
  static constexpr std::string_view MainCamera = "MainCamera";
  // The object every rocket homes on.
  static constexpr std::string_view Target = "Target";
  static constexpr std::string_view Rocket = "Rocket";
  // The flying car the player drives.
  static constexpr std::string_view PlayerCar = "PlayerCar";
  // Scenery that shows minigun impacts (the game's own spelling).
  static constexpr std::string_view Envirenment = "Envirenment";
  static constexpr std::string_view Untagged = "Untagged";
  // The city's landing pads: the flying car stops on them and offers the way back to the robot.
  static constexpr std::string_view LandingPad = "LandingPad";
};

}  // namespace mc
