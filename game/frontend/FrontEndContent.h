#pragma once
// The designers' data of the front-end screens, from content/frontend: the robots of the
// robot selection, the level cards, the web addresses of the main menu and the loading tips.
// Loading validates every field; a bad file throws ContentError naming the file, the field and what
// was expected.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace mc {

struct RobotCard {
  std::string name;
  int plays = 0;  // gameplay robot index, 0 to 3
  int price = 0;
  float stamina = 0, health = 0, energy = 0, power = 0;
  Color colour;
};

struct LevelCard {
  std::string title;
};

struct FrontEndUrls {
  std::string store, developer, privacy;
};

struct FrontEndContent {
  std::vector<RobotCard> robots;  // exactly five
  std::vector<LevelCard> levels;  // entry N is level N; at least TotalLevels + 1
  FrontEndUrls urls;
  std::vector<std::string> tips;  // the loading screens' tips; at least one

  static FrontEndContent Load(const std::filesystem::path& folder);
  // content/frontend, loaded once per run.
  static const FrontEndContent& Get();
};

}  // namespace mc
