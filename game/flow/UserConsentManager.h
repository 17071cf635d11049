#pragma once
// The advertising consent question of the first scene. Answered once; later starts pass the
// stored answer on. Outside the first scene it only offers the privacy button.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class UserConsentManager : public Behaviour {
 public:
  Ref<GameObject> TermsPanel;
  Ref<GameObject> PrivacyButton;
  Ref<GameObject> Background;

  void Start() override;
  void OnClickYes();
  void OnClickNo();
  void LoadNextScene();
  void Loading();

 private:
  void StoreAnswer(bool consent);
  static bool InFirstScene();
};

}  // namespace mc
