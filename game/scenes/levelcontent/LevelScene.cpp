/*
 * Picks the robot for the stored index, falling back to the first: with three robots, index 3
 * gives robot 0.
 */
#include "game/scenes/levelcontent/LevelScene.h"

#include "engine/core/PlayerPrefs.h"

namespace mc {

GameObject* LevelScene::PlayedRobot() const {
  if (robots.empty()) return nullptr;
  int index = PlayerPrefs::GetInt("Active", 0);
  if (index < 0 || index >= static_cast<int>(robots.size())) index = 0;
  return robots[static_cast<std::size_t>(index)].get();
}

}  // namespace mc
