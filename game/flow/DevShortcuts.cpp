#include "game/flow/DevShortcuts.h"

#include "engine/input/Input.h"
#include "game/flow/GamePlayManager.h"
#include "game/hero/HeroControllerExtension.h"

namespace mc {

void DevShortcuts::Update() {
  if (!enabled || !gameplay) return;
  if (Input::GetKeyDown(Key::F9)) gameplay->LevelCompleteHandler();
  if (Input::GetKeyDown(Key::F10) && gameplay->playerControllerExtension)
    gameplay->playerControllerExtension->ApplyDamage(
        gameplay->playerControllerExtension->totalHealth * 10.f);
}

}  // namespace mc
