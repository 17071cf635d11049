#include "game/combat/MiniGunBarrel.h"

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/MiniGun_FireScript_Handler.h"

namespace mc {

void MiniGunBarrel::LateUpdate() {
  const bool firing = gun && gun->firing;
  const float rate = spinUp > 0.f ? fullSpeed / spinUp : fullSpeed * 1e3f;
  speed_ = math::MoveTowards(speed_, firing ? fullSpeed : 0.f, rate * Time::deltaTime);
  angle_ = math::Repeat(angle_ + speed_ * Time::deltaTime, 360.f);
  transform().SetLocalRotation(math::Euler(0.f, 0.f, angle_));
  if (!firing || gameObject()->children().empty()) return;
  // Two frames in three, each at a new turn, so the flash never looks painted on.
  GameObject* flash = gameObject()->children().front().get();
  auto* mesh = flash->GetComponent<MeshRenderer>();
  if (!mesh) return;
  mesh->SetEnabled(++frame_ % 3 != 0);
  flash->transform().SetLocalRotation(math::Euler(0.f, 0.f, static_cast<float>(frame_ * 47 % 90)));
}

}  // namespace mc
