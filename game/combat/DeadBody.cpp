#include "game/combat/DeadBody.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/services/SoundManager.h"

namespace mc {

namespace {
constexpr RoutineId kFall{"Fall"};
}  // namespace

void DeadBody::Knock(const Vector3& direction) {
  Vector3 flat{direction.x, 0.f, direction.z};
  if (glm::length(flat) < 1e-4f) flat = -transform().forward();
  const Vector3 local = transform().InverseTransformDirection(math::Normalized(flat));
  // Falling along `local` turns the body about the axis across it.
  fallAxis_ = math::Normalized(glm::cross(math::Up, local));
}

void DeadBody::Start() {
  if (weapon) {
    // Out of the hands: from here on the weapon is a body of its own in the world.
    weapon->transform().SetParent(nullptr, true);
    if (auto* rb = weapon->GetComponent<Rigidbody>()) {
      rb->SetIsKinematic(false);
      rb->AddForce(transform().rotation() * Vector3{Random::Range(-1.f, 1.f), 2.f, 1.f},
                   ForceMode::VelocityChange);
      rb->AddTorque(Random::onUnitSphere() * 4.f, ForceMode::VelocityChange);
    }
  }
  StartRoutine(kFall, Fall());
}

Routine DeadBody::Fall() {
  // Toppling speeds up as it goes, like a fall, and stops flat on the ground.
  if (body) {
    for (float t = 0.f; t < fallTime; t += Time::deltaTime) {
      const float k = t / fallTime;
      body->transform().SetLocalRotation(math::AngleAxis(88.f * k * k, fallAxis_));
      co_await NextFrame();
    }
    body->transform().SetLocalRotation(math::AngleAxis(88.f, fallAxis_));
  }
  fallen_ = true;
  if (landSound) {
    auto* thud = gameObject()->AddComponent<AudioSource>();
    thud->playOnAwake = false;
    thud->spatialBlend = 1.f;
    thud->maxDistance = 25.f;
    thud->volume = SoundManager::instance ? SoundManager::instance->soundValue : 1.f;
    thud->PlayOneShot(landSound);
  }
  co_await WaitForSeconds(lieTime);
  const Vector3 start = transform().position();
  for (float t = 0.f; t < sinkTime; t += Time::deltaTime) {
    transform().SetPosition(start - math::Up * (sinkDepth * t / sinkTime));
    if (weapon) weapon->SetActive(false);
    co_await NextFrame();
  }
  if (weapon) Destroy(weapon.get());
  Destroy(gameObject());
}

}  // namespace mc
