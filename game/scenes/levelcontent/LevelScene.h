#pragma once
// The pieces of the gameplay scene that a level's content plugs into: the carried-person
// handler, the robots, the HUD with its full-screen fade and letterbox. Empty in tools and in
// tests that build a level's content alone; the content then stands on its own.
#include <vector>

#include "engine/core/GameObject.h"

namespace mc {

class GpUiManager;
class Image;
class PersonSwitchingHandler;

struct LevelScene {
  Ref<PersonSwitchingHandler> persons;
  std::vector<Ref<GameObject>> robots;  // by robot index
  Ref<GpUiManager> hud;
  Ref<Image> blackFade;       // full screen, over the controls and under the dialogs
  Ref<GameObject> letterbox;  // the bars of a cut scene

  // The robot the stored "Active" plays (robot 0 for an index with no robot), or null.
  GameObject* PlayedRobot() const;
};

}  // namespace mc
