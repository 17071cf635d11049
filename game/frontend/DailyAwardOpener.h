#pragma once
// Opens the daily award dialog when a reward is announced.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class DailyAwardOpener : public Behaviour {
 public:
  Ref<GameObject> dialog;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Open();
};

}  // namespace mc
