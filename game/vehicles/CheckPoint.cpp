/*
 * Forwards each trigger entry to the course, which decides whether it counts.
 */
#include "game/vehicles/CheckPoint.h"

namespace mc {

void CheckPoint::OnTriggerEnter(Collider* other) {
  if (course) course->Entered(point ? point.get() : gameObject(), other);
}

}  // namespace mc
