#pragma once
// The objective dialog: shows the level's objective; OK hands control to the player.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldEvent.h"
#include "engine/ui/Text.h"

namespace mc {

class ObjectiveDialogueHandler : public Behaviour {
 public:
  using ShowGamePlayControls = Delegate<void(GameObject* dialogueReference)>;
  static inline WorldEvent<ShowGamePlayControls> ShowControls;

  Ref<Text> objectiveTextField;

  void SetObjectiveText(const std::string& text);
  void OkButtonClicked();

 private:
  std::string objectiveText;
};

}  // namespace mc
