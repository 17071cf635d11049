/*
 * Start switches the zone off when the stored flag says the tutorial is done; otherwise each entry
 * by the player's car freezes the assigned car and enables the button's pulse.
 */
#include "game/tutorials/Tutorial_Show_Enabler.h"

#include "engine/core/PlayerPrefs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/ButtonAnimation.h"
#include "game/state/Tags.h"

namespace mc {

void Tutorial_Show_Enabler::Start() {
  if (PlayerPrefs::GetInt("Tutorial_Done", 0) == 1) gameObject()->SetActive(false);
}

void Tutorial_Show_Enabler::OnTriggerEnter(Collider* other) {
  if (!other || !other->gameObject()) return;
  // The collider may sit on a part of the car, while the tag is looked for on the topmost object,
  // so the parents are climbed first.
  GameObject* root = other->gameObject();
  while (root->parent()) root = root->parent();
  if (!root->CompareTag(Tags::PlayerCar)) return;
  if (auto* body = car ? car->GetComponent<Rigidbody>() : nullptr) body->SetIsKinematic(true);
  if (auto* pulse = transformButton ? transformButton->GetComponent<ButtonAnimation>() : nullptr)
    pulse->SetEnabled(true);
}

}  // namespace mc
