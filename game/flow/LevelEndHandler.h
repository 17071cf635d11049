#pragma once
// The buttons of the end dialogs (level complete, level fail, tutorial end): they leave the
// open-requests for the next start of "GamePlay" and ask the coordinator to reload.
//
// The level-fail dialog's unlock offer plays a rewarded video: the press asks the advertising
// service for it and takes the reward while the dialog is open; a video watched to the end runs
// VideoCompleted, one closed early changes nothing.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class LevelEndHandler : public Behaviour {
 public:
  using NextButtonPressed = Delegate<void()>;
  using RestartButtonPressed = Delegate<void()>;
  static inline WorldEvent<NextButtonPressed> OnNextPressed;
  static inline WorldEvent<RestartButtonPressed> OnRestartPressed;

  // The unlock offer inside this dialog (level fail only); when it shows with the dialog, a
  // video starts loading at once, so that the first press can show it.
  Ref<GameObject> watchVideoToUnlock;

  void NextClicked();
  void RestartClicked();
  void HomeClicked();
  void WatchVideoClicked();
  void VideoCompleted();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void TakeReward(bool on);
  bool takingReward_ = false;
};

}  // namespace mc
