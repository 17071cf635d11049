#pragma once
// Builders of the single front-end screens of "GamePlay", used by BuildFrontEndScreens.
#include <vector>

#include "engine/core/GameObject.h"

namespace mc {

class GameManager;
class GameObject;
class LevelSelectionScript;
class MainMenuHandler;
class RobotSelectionHandler;

MainMenuHandler* BuildMainMenu(GameObject* canvas, GameManager* flow);
// The settings, about and rate-us dialogs of the main menu.
void BuildMainMenuDialogs(GameObject* canvas, MainMenuHandler* menu);
// The settings' controls panel (carries KeyBindingsPanel), disabled.
GameObject* BuildKeyBindingsDialog(GameObject* canvas);
LevelSelectionScript* BuildLevelSelection(GameObject* canvas);
RobotSelectionHandler* BuildRobotSelection(GameObject* canvas);
// A picture of robot `index` of the robot selection, drawn from its content colour.
GameObject* BuildRobotPicture(GameObject* parent, int index, const char* name);
// The daily reward's manager, its dialog and what opens it; returns the dialog.
// The award dialog opens over the first of `frontEndScreens` that is showing.
GameObject* BuildDailyReward(std::vector<Ref<GameObject>> frontEndScreens);

}  // namespace mc
