/*
 * Declares a dialog whose button handlers report through static events, so subscribers need no
 * pointer to it; ShowGameControls passes the dialog object along.
 */
#pragma once
// The pause dialog's buttons.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace mc {

class PauseHandler : public Behaviour {
 public:
  using RestartButtonPressed = Delegate<void()>;
  using ShowControls = Delegate<void(GameObject* dialogueReference)>;
  static inline Event<RestartButtonPressed> OnRestartPressed;
  static inline Event<ShowControls> ShowGameControls;

  void ResumeClicked();
  void RestartClicked();
  void HomeClicked();
};

}  // namespace mc
