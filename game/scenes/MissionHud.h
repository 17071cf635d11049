#pragma once
// What the missions add to the gameplay HUD: the way to the goal (a distance over it, or an
// arrow at the screen's edge), the letterbox bars of a cut scene (under the controls), and the
// full-screen black that fades in and out (over them, under the dialogs).
namespace mc {

class GameObject;
class GoalPointer;
class GpUiManager;
class Image;

struct MissionHud {
  GoalPointer* pointer = nullptr;
  GameObject* letterbox = nullptr;
  Image* blackFade = nullptr;
};

MissionHud BuildMissionHud(GpUiManager* hud);

}  // namespace mc
