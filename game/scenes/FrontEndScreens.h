#pragma once
// The front-end screens of "GamePlay": main menu, level selection and what hangs off them.
namespace mc {

class GameManager;
class GameObject;
class MenuKeyboard;

// Builds the screens under `canvas` (all disabled) and fills the flow controller's
// `mainMenu` and `ssDetails`. Returns the keyboard and gamepad control of the screens, to
// which the gameplay adds its dialogs.
MenuKeyboard* BuildFrontEndScreens(GameManager* manager, GameObject* canvas);
// The level selection keeps the gameplay's objective dialog hidden while it shows; call once
// the HUD is built.
void ConnectFrontEndToHud(GameManager* manager, GameObject* objectiveDialog);

}  // namespace mc
