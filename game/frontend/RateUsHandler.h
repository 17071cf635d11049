#pragma once
// The rate-us dialog: rate (store page, no more offers), not now, never.
#include "engine/core/Behaviour.h"

namespace mc {

class RateUsHandler : public Behaviour {
 public:
  void RateUsClicked();
  void NotNowClicked();
  void NeverClicked();
};

}  // namespace mc
