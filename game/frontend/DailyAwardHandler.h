#pragma once
// The daily award dialog: its claim button pays 50 coins and closes it; the dialog's scroll and
// stamp cues play their sounds as it opens.
#include "engine/core/Behaviour.h"

namespace mc {

class DailyAwardHandler : public Behaviour {
 public:
  static constexpr int kReward = 50;

  void ClaimAwardClicked();
  void playStampSound();
  void playScrollSound();

 protected:
  void OnEnable() override;
};

}  // namespace mc
