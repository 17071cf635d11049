/*
 * Writes finger movement, scaled by a sensitivity, into two input axes and sets them to zero on
 * release.
 */
#include "engine/ui/TouchPad.h"

#include "engine/input/Bindings.h"
#include "engine/input/Input.h"

namespace mc {

void TouchPad::FeedAxes(const std::string& h, const std::string& v, Vector2 d, float s) {
  if (s <= 0.f) s = Bindings().dragSensitivity;
  Input::SetAxis(h, d.x * s);
  Input::SetAxis(v, d.y * s);
}

void TouchPad::Feed(Vector2 d) {
  held_ = true;
  FeedAxes(horizontalAxisName, verticalAxisName, d, sensitivity);
}

void TouchPad::PointerUp() {
  held_ = false;
  Input::SetAxis(horizontalAxisName, 0.f);
  Input::SetAxis(verticalAxisName, 0.f);
}

void TouchPad::OnDisable() {
  // Only a held pad clears the axes, so disabling an idle one leaves another writer's values
  // alone.
  if (held_) PointerUp();
}

}  // namespace mc
