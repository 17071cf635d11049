/*
 * Each frame, draws the current move intent on the joystick found on the same object, skipping a
 * missing or disabled one.
 */
#include "game/flow/IntentStick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/state/PlayerIntent.h"

namespace mc {

void IntentStick::Awake() {
  stick_ = GetComponent<VirtualJoystick>();
}

void IntentStick::Update() {
  if (VirtualJoystick* stick = stick_.get(); stick && stick->isActiveAndEnabled())
    stick->Show(PlayerIntent::Current().move);
}

}  // namespace mc
