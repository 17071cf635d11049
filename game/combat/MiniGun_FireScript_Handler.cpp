#include "game/combat/MiniGun_FireScript_Handler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/DecalSet.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/NPCRegistry.h"
#include "game/combat/WeaponLayers.h"
#include "game/hero/ShakeCamera.h"
#include "game/services/GunfireNoise.h"
#include "game/services/SoundManager.h"
#include "game/state/GameConstants.h"
#include "game/state/PlayerIntent.h"
#include "game/state/Tags.h"

namespace mc {

namespace {
constexpr RoutineId kShellSequence{"ShellSequence"};

// Impact effects and the camera's light shake while firing.
constexpr float kImpactLife = 1.f;
constexpr float kFiringShake = 0.001f;
// The pause dialog's time scale (0.00001) is below this; the last kill's slow motion (0.3) is not.
constexpr float kPausedBelow = 0.01f;
constexpr float kStepSlack = 1e-3f;
// People on the pavements hear the guns; telling them every frame would change nothing.
constexpr double kNoiseInterval = 0.25;
// The camera's pitch when auto-aim frames an enemy at the robot's own height (looking down over
// the robot's shoulders, so that the enemy shows above its head), and its limits.
constexpr float kLevelPitch = 16.f;
constexpr float kLowestPitch = -20.f, kHighestPitch = 40.f;
// Heights of the robot's eyes and an enemy's chest, for that framing.
constexpr float kEyeHeight = 1.7f, kChestHeight = 1.2f;

void SetRendererOfFirstChild(GameObject* parent, bool on) {
  if (!parent || parent->children().empty()) return;
  if (auto* r = parent->children().front()->GetComponent<MeshRenderer>()) r->SetEnabled(on);
}
}  // namespace

void MiniGun_FireScript_Handler::Awake() {
  if (bulletTracer) pst = bulletTracer->GetComponent<ParticleSystem>();
  IgnoreWeaponLayerPairs();
}

void MiniGun_FireScript_Handler::fireButton_State(bool temp) {
  gunStartFiring = temp;
}

void MiniGun_FireScript_Handler::FollowTrigger() {
  const bool pulled = PlayerIntent::Current().fire;
  if (pulled == trigger_) return;
  trigger_ = pulled;
  fireButton_State(pulled);
}

void MiniGun_FireScript_Handler::LateUpdate() {
  FollowTrigger();
  // Once the level is decided the guns fall silent, whatever the button says; and while the game
  // is paused (its frames still run) they neither sound nor hit: a held button fires on when the
  // game goes on.
  const bool paused = Time::timeScale < kPausedBelow;
  const bool pressed =
      gunStartFiring && !paused && !GameConstants::levelComplete && !GameConstants::levelFailed;
  TestFiringLine(pressed, StepsOfFire(pressed));
  if (pressed)
    StartFiring();
  else
    StopFiring();
}

int MiniGun_FireScript_Handler::StepsOfFire(bool pressed) {
  if (!pressed) {
    fireTime_ = 0.f;
    return 0;
  }
  const float step = Time::fixedDeltaTime;
  if (!firing) fireTime_ = step;  // the first burst leaves with the press
  fireTime_ += Time::deltaTime;
  // A little slack, so that a frame of exactly one step is not lost to rounding.
  const int steps = static_cast<int>(fireTime_ / step + kStepSlack);
  fireTime_ = std::max(fireTime_ - static_cast<float>(steps) * step, 0.f);
  return steps;
}

void MiniGun_FireScript_Handler::TestFiringLine(bool pressed, int steps) {
  const auto& children = gameObject()->children();
  if (!startPosition || children.empty()) return;
  const Vector3 from = startPosition->transform().position();
  const Vector3 to = children.front()->transform().position();
  RaycastHit line;
  // The line sees everything solid; the guns' own cases, rockets and blast volumes are no
  // targets, nor are triggers.
  const bool met =
      Physics::Linecast(from, to, line, Layers::GunLineMask, QueryTriggerInteraction::Ignore);
  SetTracerReach(met ? line.point : to);
  if (!met) return;  // nothing on the line: the cross-hair keeps its colour
  hit = line;
  GameObject* struck = line.collider ? line.collider->gameObject() : nullptr;
  if (!struck) return;
  if (struck->CompareTag(Tags::Enemy)) {
    if (pressed) {
      // A report may kill the enemy: the steps after that hit no one.
      const Ref<GameObject> target(struck);
      for (int i = 0; i < steps && target && target->CompareTag(Tags::Enemy); ++i) {
        ++reports_;
        GunBulletsFired(target.get());
      }
      ShowImpact(false);
    }
    SetActive(greenCrossHair, false);
    SetActive(redCrossHair, true);
    redFrame_ = Time::frameCount;
    return;
  }
  if (pressed && struck->CompareTag(Tags::Envirenment)) ShowImpact(true);
  // The two guns share the cross-hair: red when either line is on an enemy.
  if (redFrame_ == Time::frameCount) return;
  SetActive(greenCrossHair, true);
  SetActive(redCrossHair, false);
}

void MiniGun_FireScript_Handler::SetTracerReach(const Vector3& end) {
  if (!pst) return;
  // Never quite nothing: 0 would let them fly on for ever.
  pst->maxDistance = std::max(glm::length(end - pst->transform().position()), 0.05f);
}

void MiniGun_FireScript_Handler::ShowImpact(bool scorch) {
  if (scorch && scorchMarks) scorchMarks->Add(hit.point, hit.normal, scorchSize);
  if (!fireParticle) return;
  const Transform* struck = hit.transform();
  const Quaternion rotation = struck ? struck->rotation() : Quaternion{1, 0, 0, 0};
  if (GameObject* impact = Instantiate(fireParticle, hit.point, rotation))
    Destroy(impact, kImpactLife);
}

void MiniGun_FireScript_Handler::StartFiring() {
  firing = true;
  if (!once) {
    once = true;
    // One case sequence per press, even when a press follows a release within its step.
    StopRoutine(kShellSequence);
    StartRoutine(kShellSequence, ShellSequence());
  }
  if (pst) {
    pst->emission.enabled = true;
    if (!pst->isPlaying()) pst->Play();
  }
  if (SoundManager::instance) SoundManager::instance->SetMiniGunFiredSound(true);
  if (cam && !cam->isShakeRunning) {
    cam->shakeIntensity = kFiringShake;
    cam->DoShake();
  }
  RaiseGunfire();
}

void MiniGun_FireScript_Handler::StopFiring() {
  once = false;
  firing = false;
  if (SoundManager::instance) SoundManager::instance->SetMiniGunFiredSound(false);
  SetRendererOfFirstChild(miniGun_FrontSideRotator.get(), false);
  if (pst) pst->emission.enabled = false;
}

void MiniGun_FireScript_Handler::OnDisable() {
  // A gun put away (the robot packed into the car, destroyed) stops its loop with it.
  gunStartFiring = false;
  if (firing) StopFiring();
}

void MiniGun_FireScript_Handler::RaiseGunfire() {
  if (!registry_) registry_ = NPCRegistry::Find();
  if (registry_) registry_->ReportPlayerGunfire();
  if (Time::time - lastNoise_ < kNoiseInterval) return;
  lastNoise_ = Time::time;
  GunfireNoise::Raise(transform().position());
}

Routine MiniGun_FireScript_Handler::ShellSequence() {
  for (;;) {
    co_await WaitForSeconds(0.1f);
    if (!firing) co_return;
    GameObject* at = (gunOne ? emptyShellSpawn_location : emptyShellSpawn_locationForGun2).get();
    if (at && emptyshells)
      Instantiate(emptyshells, at->transform().position(), at->transform().rotation());
  }
}

// ------------------------------------------------------------------ auto-aim

void MiniGun_FireScript_Handler::AutoAimPressed() {
  aimed_ = false;
  if (!robotObject) return;
  Transform& robot = robotObject->transform();
  const Vector3 centre = robot.position();
  std::vector<Collider*> candidates = Physics::OverlapSphere(centre, radius, layerMask);
  if (candidates.empty()) {
    ShowWarningMessage(kNotInRange);
    return;
  }
  // The nearest, strictly: on a tie the one found first stays; if none is nearer than the
  // radius (one only touching the sphere), the first one.
  Collider* chosen = candidates.front();
  float best = radius * radius;
  for (Collider* c : candidates) {
    const Vector3 d = c->transform().position() - centre;
    const float d2 = glm::dot(d, d);
    if (d2 < best) {
      best = d2;
      chosen = c;
    }
  }
  const Vector3 target = chosen->transform().position();
  // The sight ray runs from a little above the robot's feet, parallel to the line from its
  // feet to the enemy's.
  const Vector3 origin = centre + Vector3{0.f, static_cast<float>(yOffsetForRaycast), 0.f};
  hits = Physics::RaycastAll(origin, target - centre, radius, searchLayer,
                             QueryTriggerInteraction::Ignore, true);
  Log::Debug("Hits count: " + std::to_string(hits.size()));
  for (const RaycastHit& h : hits) {
    GameObject* o = h.gameObject();
    if (!o) continue;
    Log::Debug("Hits object Layer: " + std::to_string(o->layer) + " Hits object Name: " + o->name);
  }
  GameObject* nearest = hits.empty() ? nullptr : hits.front().gameObject();
  const bool clear = !nearest || nearest->layer != Layers::Default ||
                     nearest->CompareTag(Tags::Player) || nearest->transform().IsChildOf(&robot);
  if (!clear) {
    ShowWarningMessage(kSightBlocked);
    return;
  }
  robot.LookAt(target);
  aimed_ = true;
  if (robotObject->layer != Layers::FlyingRobot) FrameOnCamera(target);
}

void MiniGun_FireScript_Handler::FrameOnCamera(const Vector3& chosen) {
  const Vector3 eye = robotObject->transform().position() + Vector3{0.f, kEyeHeight, 0.f};
  const Vector3 to = chosen + Vector3{0.f, kChestHeight, 0.f} - eye;
  const float flat = std::hypot(to.x, to.z);
  const float elevation = std::atan2(to.y, std::max(flat, 0.01f)) * math::Rad2Deg;
  const int pitch = static_cast<int>(
      std::lround(math::Clamp(kLevelPitch - elevation, kLowestPitch, kHighestPitch)));
  SetYAxis(pitch, pitch);
}

}  // namespace mc
