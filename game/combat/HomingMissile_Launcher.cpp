#include "game/combat/HomingMissile_Launcher.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/state/PhysicsLayers.h"
#include "game/state/Tags.h"

namespace mc {

namespace {
// What a rocket can strike: everything solid but rockets, cases and the flying robot.
constexpr int kStrikeMask = Layers::GunLineMask & ~LayerMask(Layers::FlyingRobot);
// How far short of a surface a step that strikes it ends.
constexpr float kContactGap = 0.005f;

bool IsOwnRobot(const GameObject* o) {
  return o && o->CompareTag(Tags::Player);
}
}  // namespace

void HomingMissile_Launcher::Awake() {
  target = GameObject::FindWithTag(Tags::Target);
  launchedAt_ = Time::time;
  // It leaves facing what it flies at, so it is never seen pointing the wrong way.
  if (target && target->transform().position() != transform().position())
    transform().LookAt(target->transform().position());
}

void HomingMissile_Launcher::LateUpdate() {
  if (exploded_) return;
  if (Time::time - launchedAt_ >= maxFlightTime) {
    Impact(nullptr);
    return;
  }
  if (!followTarget || !target) return;  // without a target the rocket stays where it is
  const Vector3 aim = target->transform().position();
  if (aim != transform().position()) transform().LookAt(aim);
  Advance(velocity);
}

void HomingMissile_Launcher::Advance(float step) {
  const Vector3 from = transform().position();
  const Vector3 forward = transform().forward();
  // The step is swept: a fast rocket never passes through what lies in its way, it strikes it.
  float travel = step;
  GameObject* struck = nullptr;
  for (const RaycastHit& h : Physics::SphereCastAll(from, bodyRadius, forward, step, kStrikeMask,
                                                    QueryTriggerInteraction::Ignore, true)) {
    GameObject* hitObject = h.gameObject();
    if (!hitObject || hitObject == gameObject() || hitObject->transform().IsChildOf(&transform()))
      continue;  // the rocket itself
    GameObject* body = h.rigidbody ? h.rigidbody->gameObject() : hitObject;
    if (IsOwnRobot(hitObject) || IsOwnRobot(body)) continue;
    travel = std::clamp(h.distance - kContactGap, 0.f, step);
    struck = body;
    break;
  }
  transform().SetPosition(from + forward * travel);
  // The flight is the step alone: whatever a contact gave the body is taken back.
  if (Rigidbody* own = GetComponent<Rigidbody>(); own && !own->isKinematic())
    own->SetVelocity(Vector3{0.f});
  if (struck) Impact(struck);
}

void HomingMissile_Launcher::OnCollisionEnter(const Collision& collision) {
  if (exploded_) return;
  GameObject* struck = collision.gameObject();
  // The robot's own rocket never blows up on the robot.
  if (IsOwnRobot(struck)) return;
  Impact(struck);
}

void HomingMissile_Launcher::Impact(GameObject* struck) {
  followTarget = false;
  if (struck && struck->CompareTag(Tags::Enemy)) RocketFired(struck, this);
  Explode();
}

void HomingMissile_Launcher::Explode() {
  if (exploded_) return;
  exploded_ = true;
  const Transform& t = transform();
  if (explosion)
    if (GameObject* blast = Instantiate(explosion, t.position(), t.rotation()))
      Destroy(blast, kRemoveAfter);
  if (auto* sound = GetComponent<AudioSource>()) sound->Play();
  if (auto* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
  const auto& children = gameObject()->children();
  if (!children.empty()) children.front()->SetActive(false);
  // What is left of it neither blocks nor strikes anything while it waits to go.
  for (Collider* c : gameObject()->GetComponents<Collider>()) c->SetEnabled(false);
  if (auto* body = GetComponent<Rigidbody>()) body->SetIsKinematic(true);
  // Its smoke drifts on and fades.
  for (ParticleSystem* smoke : gameObject()->GetComponentsInChildren<ParticleSystem>())
    smoke->Stop();
  Destroy(gameObject(), kRemoveAfter);
}

void HomingMissile_Launcher::DestroyGameobject() {
  Destroy(gameObject());
}

}  // namespace mc
