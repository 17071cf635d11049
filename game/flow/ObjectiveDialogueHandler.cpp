/*
 * Passes the objective to its text field and, on OK, restores normal time before handing this
 * dialog's object to the listeners of ShowControls.
 */
#include "game/flow/ObjectiveDialogueHandler.h"

#include "engine/core/Time.h"
#include "game/services/SoundManager.h"

namespace mc {

void ObjectiveDialogueHandler::SetObjectiveText(const std::string& text) {
  objectiveText = text;
  if (objectiveTextField) objectiveTextField->text = text;
}

void ObjectiveDialogueHandler::OkButtonClicked() {
  if (SoundManager::instance) SoundManager::instance->PlayButtonClickSound();
  Time::timeScale = 1.f;
  ShowControls(gameObject());
}

}  // namespace mc
