#pragma once
// Builds the level models under the level set-up's object from content/levels/levels.json.
namespace mc {

class GameObject;

// One child per level, in level order, each with its LevelModel and markers; all disabled.
// Throws ContentError for a bad file.
void BuildLevelModels(GameObject* levelHandlerObject);
// How many levels the file defines (levels 0 to the count minus 1). Throws ContentError.
int LevelCount();

}  // namespace mc
