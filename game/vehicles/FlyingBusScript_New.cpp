/*
 * Slider events add to a stored forward push, which Update applies to the Rigidbody on the same
 * object.
 */
#include "game/vehicles/FlyingBusScript_New.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"

namespace mc {

void FlyingBusScript_New::valueChanged(Slider* st) {
  // Scaled by frame time: value 0.5 and multiplier 100 add 1 in a 0.02 s frame.
  if (st) forwardForce_value += Time::deltaTime * st->value() * multiplyingValue_ForwardForce;
}

void FlyingBusScript_New::Update() {
  auto* body = GetComponent<Rigidbody>();
  if (!body) return;
  // Pushed once per rendered frame, held buttons or not.
  body->AddForce(transform().forward() * forwardForce_value);
  if (isUp) body->AddForce(transform().up() * upWardForce_value);
}

}  // namespace mc
