/*
 * Fires an enemy's gun in timed bursts. Fire starts the Burst routine, which calls FireShot for
 * each shot; FireShot finds the robot, has Aim pick a random direction inside the cone, casts the
 * ray, raises ConsumePlayerHealth on a hit and hands the line of flight to ShowShot. Value, read
 * in Awake, picks the robot's slot in playerObj, so it must not be negative.
 */
#include "game/combat/EnemyAttack.h"

#include <cmath>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/services/SoundManager.h"
#include "game/state/PhysicsLayers.h"
#include "game/state/PlayerControl.h"
#include "game/state/Tags.h"

namespace mc {

namespace {
constexpr RoutineId kBurst{"Burst"};

// Shots fly through enemies (no friendly fire) and through trigger volumes.
constexpr int kShotMask =
    Physics::DefaultRaycastLayers & ~LayerMask(Layers::EnemyA, Layers::EnemyB, Layers::Enemy);
constexpr float kFlashTime = 0.06f;
}  // namespace

void EnemyAttack::Awake() {
  Value = PlayerPrefs::GetInt("Active", 0);
  if (Value < 0) Value = 0;
}

// Hides the flash and the streak at once, since a disable can fall between a shot and its HideShot
// call.
void EnemyAttack::OnDisable() {
  SetActive(muzzleFlash, false);
  SetActive(tracer, false);
}

GameObject* EnemyAttack::Robot() {
  if (static_cast<int>(playerObj.size()) <= Value)
    playerObj.resize(static_cast<std::size_t>(Value) + 1);
  Ref<GameObject>& slot = playerObj[static_cast<std::size_t>(Value)];
  // The search by tag runs only while the slot is empty; later shots reuse the reference.
  if (!slot) slot = GameObject::FindWithTag(Tags::Player);
  return slot.get();
}

void EnemyAttack::Fire() {
  shotsFired = 0;
  // A new attack replaces a burst still running, so two bursts do not overlap.
  StopRoutine(kBurst);
  StartRoutine(kBurst, Burst());
}

Routine EnemyAttack::Burst() {
  for (int i = 0; i < burstShots; ++i) {
    FireShot();
    // No wait follows the last shot: 3 shots at 0.1 s leave at about 0, 0.1 and 0.2 s.
    if (i + 1 < burstShots) co_await WaitForSeconds(burstInterval);
  }
}

Vector3 EnemyAttack::Aim(const Vector3& from, const GameObject& robot) const {
  const Transform& t = robot.transform();
  const Vector3 line = math::Normalized(t.position() + t.up() * aimHeight - from);
  // A robot crossing the line of fire is harder to hit than one that stands or comes straight on.
  float across = 0.f;
  if (auto* body = robot.GetComponent<Rigidbody>()) {
    const Vector3 v = body->velocity();
    // Takes away the part of the velocity along the line, so only sideways motion widens the cone.
    across = glm::length(v - line * glm::dot(v, line));
  }
  // At 5 m/s across the line, 3 + 0.8 * 5 gives 7 degrees, a scatter radius of about 2.5 m at 20
  // m.
  const float cone = (spread + movingSpread * across) * math::Deg2Rad;
  const Vector3 side = math::Normalized(glm::cross(math::Up, line));
  const Vector3 lift = glm::cross(line, side);
  const Vector2 u = Random::insideUnitCircle();
  const float reach = std::tan(cone);
  return math::Normalized(line + (side * u.x + lift * u.y) * reach);
}

bool EnemyAttack::FireShot() {
  // Until the player holds the controls the enemies aim but hold their fire.
  if (!PlayerControl::Has()) return false;
  GameObject* robot = Robot();
  if (!robot || !robot->activeInHierarchy()) return false;
  const Vector3 from =
      muzzle ? muzzle->transform().position() : transform().position() + math::Up * 1.3f;
  if (math::Distance(from, robot->transform().position()) > range) return false;
  const Vector3 dir = Aim(from, *robot);

  if (SoundManager::instance) SoundManager::instance->PlayEnemyFireSound();
  ++shotsFired;
  ++totalShots_;

  RaycastHit hit;
  bool struckRobot = false;
  // A shot that strikes nothing still draws its streak, out to the full range.
  Vector3 end = from + dir * range;
  if (Physics::Raycast(from, dir, hit, range, kShotMask, QueryTriggerInteraction::Ignore)) {
    end = hit.point;
    damageAmt = Random::Range(damage, 2.f * damage);
    GameObject* struck = hit.gameObject();
    if (struck && struck->CompareTag(Tags::Player) &&
        struck->GetComponent<HeroControllerExtension>()) {
      struckRobot = true;
      ++robotHits_;
      ConsumePlayerHealth(damageAmt);
    }
    // The divisor keeps force times step length at force / 100, whatever the physics step is.
    if (hit.rigidbody && !hit.rigidbody->isKinematic() && force > 0.f)
      hit.rigidbody->AddForceAtPosition(dir * (force / (100.f * Time::fixedDeltaTime)), hit.point);
    if (impact && !struckRobot) {
      impact->transform().SetPosition(hit.point + hit.normal * 0.05f);
      impact->Emit(5);
    }
  }
  ShowShot(from, end);
  return struckRobot;
}

void EnemyAttack::ShowShot(const Vector3& from, const Vector3& to) {
  if (muzzleFlash) {
    muzzleFlash->SetActive(true);
    muzzleFlash->transform().SetLocalRotation(math::Euler(0.f, 0.f, Random::Range(0.f, 90.f)));
  }
  if (tracer) {
    const Vector3 along = to - from;
    const float length = glm::length(along);
    if (length > 0.01f) {
      tracer->SetActive(true);
      tracer->transform().SetPositionAndRotation(from + along * 0.5f, math::LookRotation(along));
      tracer->transform().SetLocalScale({1.f, 1.f, length});
    }
  }
  // With the default burst interval of 0.1 s, the flash goes dark before the next shot lights it
  // again.
  Invoke("HideShot", kFlashTime, [this] {
    SetActive(muzzleFlash, false);
    SetActive(tracer, false);
  });
}

}  // namespace mc
