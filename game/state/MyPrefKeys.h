#pragma once
// Names of the stored keys that the game refers to through constants. Other keys are written
// as literals where they are used.
#include <string>

namespace mc {

struct MyPrefKeys {
  static inline const std::string musicValue = "musicValue";
  static inline const std::string fxValue = "fxValue";
  static inline const std::string LevelsUnlocked = "LevelsUnlocked";
  static inline const std::string coins = "coins";
  static inline const std::string RobotSelectionFirstTime = "RobotSelectionFirstTime";
  static inline const std::string playingForTheFirstTime = "playingForTheFirstTime";
  static inline const std::string robot1 = "robot1";
  static inline const std::string robot2 = "robot2";
  static inline const std::string robot3 = "robot3";
  static inline const std::string robot4 = "robot4";
};

}  // namespace mc
