#pragma once
// The gameplay HUD of "GamePlay": controls, health, kill counter, minimap frame and dialogs.
namespace mc {

class GameObject;
class GpUiManager;

// Builds the HUD under `hudRoot` (which carries the GpUiManager) and fills its fields.
GpUiManager* BuildHud(GameObject* hudRoot);

}  // namespace mc
