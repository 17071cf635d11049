#include "game/combat/ShellRemover_Handler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/physics/Rigidbody.h"

namespace mc {

void ShellRemover_Handler::Awake() {
  // A force, not an impulse: the push is spread over the next physics step.
  if (auto* body = GetComponent<Rigidbody>())
    body->AddForce(transform().forward() * static_cast<float>(Random::Range(40, 70)));
  Destroy(gameObject(), kLifetime);
}

}  // namespace mc
