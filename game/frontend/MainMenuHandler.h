#pragma once
// The main menu: guarantees the first progress step (levels 0 to 2 open), offers the rate-us
// dialog on every third start, and opens the level selection, settings, about, the maker's
// page and the privacy policy.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class MainMenuHandler : public Behaviour {
 public:
  Ref<GameObject> aboutUsDialogue;
  Ref<GameObject> settingsDialogue;
  Ref<GameObject> rateUsDialogue;
  Ref<GameObject> levelSelection;
  Ref<GameObject> levelSelectionCam;
  Ref<GameObject> exit;
  // Not in the original menu: the robot-selection screen, reached from the garage button.
  Ref<GameObject> robotSelection;

  void Start() override;
  void ShowRateUsDialogue();
  void PlayButtonClicked();
  void SettingsClicked();
  void AboutUsClicked();
  void MoreAppsButton();
  void PrivacyPolicy();
  void GarageClicked();
  void yes();
  void no();
};

}  // namespace mc
