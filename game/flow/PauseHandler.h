/*
 * Connects the pause buttons to their listeners through two static events shared by all instances:
 * one carries the dialog's object on resume, the other serves restart and home.
 */
#pragma once
// The pause dialog's buttons.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"

namespace mc {

class PauseHandler : public Behaviour {
 public:
  using RestartButtonPressed = Delegate<void()>;
  using ShowControls = Delegate<void(GameObject* dialogueReference)>;
  static inline WorldEvent<RestartButtonPressed> OnRestartPressed;
  static inline WorldEvent<ShowControls> ShowGameControls;

  void ResumeClicked();
  void RestartClicked();
  void HomeClicked();
};

}  // namespace mc
