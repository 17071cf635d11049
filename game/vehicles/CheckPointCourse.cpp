/*
 * Entered accepts just the ring that is due, and just from the vehicle's own body; it then hides
 * that ring, counts it, and shows the next or raises the completion event.
 */
#include "game/vehicles/CheckPointCourse.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/services/SoundManager.h"

namespace mc {

GameObject* CheckPointCourse::next() const {
  return passed_ < count() ? checkPoints[passed_].get() : nullptr;
}

void CheckPointCourse::Entered(GameObject* point, Collider* other) {
  if (!point || point != next() || !other) return;
  Rigidbody* body = other->attachedRigidbody();
  if (!vehicle || !body || body->gameObject() != vehicle.get()) return;
  point->SetActive(false);
  // Counted before the calls below, since ShowProgress and next() both read passed_: the third of
  // five rings shows 3/5, a fill of 0.6, and brings up the fourth.
  ++passed_;
  if (SoundManager::instance) SoundManager::instance->PlaycoinSound();
  ShowProgress();
  if (GameObject* following = next())
    following->SetActive(true);
  else
    OnAllCheckPointsPassed();
}

void CheckPointCourse::ShowProgress() {
  if (barText)
    barText->text = "CHECK POINTS " + std::to_string(passed_) + "/" + std::to_string(count());
  if (barFill) barFill->fillAmount = count() ? static_cast<float>(passed_) / count() : 0.f;
}

}  // namespace mc
