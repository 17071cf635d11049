#pragma once
// A level's own content: what it adds to the shared city (its start and pick-up points, named
// markers, groups of points), described in content/levels/levelNN.json and built under one
// "LevelContent" object of the level's model. docs/LEVELS_CONTENT.md tells how to add to it.
#include <filesystem>

namespace mc {

class GameObject;
class LevelModel;
struct LevelScene;

inline constexpr const char* kLevelContentName = "LevelContent";

// content/levels/level07.json for level 7.
std::filesystem::path LevelContentFile(int level);

// Builds the content of `file` under a new "LevelContent" child of the model's object and
// returns it; the model's start and pick-up markers are set from it. Landmarks are looked up
// in the city under `environment`; the missions plug into `scene` when given. Throws
// ContentError for a bad file, an unknown kind or landmark, or a level that lacks its start point
// (or its pick-up point, when it rescues).
GameObject* BuildLevelContent(LevelModel* model, const std::filesystem::path& file,
                              const GameObject* environment, const LevelScene* scene = nullptr);

// Removes a level's content and what it put elsewhere in the scene (a tutorial's screen in the
// HUD, the people it will carry in the robot's arms), whether the level ever started or not.
void DestroyLevelContent(GameObject* content);

}  // namespace mc
