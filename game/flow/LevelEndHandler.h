#pragma once
// The buttons of the end dialogs (level complete, level fail, tutorial end): they leave the
// open-requests for the next start of "GamePlay" and ask the coordinator to reload.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace mc {

class LevelEndHandler : public Behaviour {
 public:
  using NextButtonPressed = Delegate<void()>;
  using RestartButtonPressed = Delegate<void()>;
  static inline Event<NextButtonPressed> OnNextPressed;
  static inline Event<RestartButtonPressed> OnRestartPressed;

  void NextClicked();
  void RestartClicked();
  void HomeClicked();
  // The unlock offer of the level-fail dialog: shows a rewarded video, VideoCompleted when watched.
  void WatchVideoClicked();
  void VideoCompleted();
};

}  // namespace mc
