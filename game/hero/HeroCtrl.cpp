#include "game/hero/HeroCtrl.h"

namespace mc {

void HeroCtrl::StartFlying() {
  flying_ = true;
  RobotFlyingStopped();
}

void HeroCtrl::StopFlying() {
  flying_ = false;
  RobotFlyingStopped();
}

void HeroCtrl::PickUpPerson() {
  if (!flying_) isPersonInHand = !isPersonInHand;
}

void HeroCtrl::GotoNormalMode() {
  StopFlying();
  isPersonInHand = !isPersonInHand;
}

}  // namespace mc
