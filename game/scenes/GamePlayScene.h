#pragma once
namespace mc {

// "GamePlay": the screen-flow controller and the disabled groups it chooses from.
void BuildGamePlayScene();

}  // namespace mc
