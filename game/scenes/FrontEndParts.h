#pragma once
// Builders of the single front-end screens of "GamePlay", used by BuildFrontEndScreens.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace mc {

class GameManager;
class GameObject;
class LevelSelectionScript;
class MainMenuHandler;
class RobotSelectionHandler;

MainMenuHandler* BuildMainMenu(GameObject* canvas);
// The settings, about and rate-us dialogs of the main menu.
void BuildMainMenuDialogs(GameObject* canvas, MainMenuHandler* menu);
// The settings' controls panel (carries KeyBindingsPanel), disabled.
GameObject* BuildKeyBindingsDialog(GameObject* canvas);
LevelSelectionScript* BuildLevelSelection(GameObject* canvas);
RobotSelectionHandler* BuildRobotSelection(GameObject* canvas);
// A portrait of robot card `index` of the robot selection: the played robot's model, drawn on a
// stage of its own at `stageAt` (far from the city and from every other portrait's stage).
GameObject* BuildRobotPicture(GameObject* parent, int index, const char* name,
                              const Vector3& stageAt);
// The daily reward's manager, its dialog and what opens it; returns the dialog.
// The award dialog opens over the first of `frontEndScreens` that is showing.
GameObject* BuildDailyReward(std::vector<Ref<GameObject>> frontEndScreens);

}  // namespace mc
