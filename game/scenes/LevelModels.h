#pragma once
// Builds the level models under the level set-up's object from content/levels/levels.json.
namespace mc {

class GameObject;

// One child "Level<N>" per level, in level order, each with its LevelModel (type flags,
// objective, kill target); all disabled. The played level's positions and objects come from
// its own content file when the level starts (LevelContentLoader). Throws ContentError for a
// bad file.
void BuildLevelModels(GameObject* levelHandlerObject);
// How many levels the file defines (levels 0 to the count minus 1). Throws ContentError.
int LevelCount();

}  // namespace mc
