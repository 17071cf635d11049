/*
 * Takes hits off an enemy's hit points and carries out its death. ApplyDamage may first turn the
 * AI on the attacker, then lowers hitPoints; a survivor goes on to ShowHit. At zero the number of
 * bodies chooses between RagdollDeath, which leaves the enemy lying as a physics figure, and Die,
 * which puts deadReplacement in its place and destroys it. Both deaths retag the enemy, raise
 * EnemyKilled and take its AI off the registries.
 */
#include "game/combat/EnemyDamage.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Minimap.h"
#include "game/combat/AI.h"
#include "game/combat/DeadBody.h"
#include "game/combat/EnemyAnimParams.h"
#include "game/combat/NPCRegistry.h"
#include "game/combat/NPCSpawner.h"
#include "game/services/SoundManager.h"
#include "game/state/Tags.h"

namespace mc {

namespace {
// Below this share of its hit points an enemy turns on whoever hurts it.
constexpr float kTurnShare = 0.65f;
}  // namespace

void EnemyDamage::Awake() {
  Value = PlayerPrefs::GetInt("Active", 0);
}

void EnemyDamage::OnEnable() {
  // Whatever hitPoints holds at enabling counts as full health when ApplyDamage works out the
  // remaining share.
  initialHitPoints = hitPoints;
  bodies.clear();
  for (Rigidbody* b : gameObject()->GetComponentsInChildren<Rigidbody>(true)) bodies.push_back(b);
}

void EnemyDamage::ApplyDamage(float damage, const Vector3& attackDir, const Vector3& attackerPos,
                              GameObject* attacker, bool isPlayer, bool /*isExplosion*/,
                              Rigidbody* hitBody, float bodyForce) {
  // Zero hit points mark the enemy as dead, which keeps a second bullet from reporting the kill
  // again.
  if (hitPoints <= 0.f) return;
  ++hitCount;
  AI* ai = GetComponent<AI>();
  // The share is taken before this hit's damage: starting from 100, a hit of 40 turns nothing, but
  // the next one finds 0.6 and does.
  if (ai && !ai->damaged && !ai->huntPlayer && initialHitPoints > 0.f &&
      hitPoints / initialHitPoints < kTurnShare)
    TurnOnAttacker(ai, attacker, isPlayer);

  if (hitPoints - damage <= 0.f)
    hitPoints = 0.f;
  else
    hitPoints -= damage;
  if (ai) ai->attackedTime = Time::time;

  if (hitPoints > 0.f) {
    ShowHit();
    return;
  }
  // Where the blow came from: the attacker, else the given point, else straight on.
  Vector3 from = attacker ? attacker->transform().position() : attackerPos;
  // Without an attacker, a nonzero attackDir wins over attackerPos; stepping back along it gives a
  // point on the side the blow came from.
  if (!attacker && attackDir != Vector3{0.f}) from = transform().position() - attackDir;
  if (bodies.size() >= 2)
    RagdollDeath(hitBody, math::Normalized(transform().position() - from) * bodyForce);
  else
    Die(from);
}

// Sets damaged only when the enemy really takes a new target, so a hit from its own side leaves
// later hits free to turn it.
void EnemyDamage::TurnOnAttacker(AI* ai, GameObject* attacker, bool isPlayer) {
  if (isPlayer || (attacker && attacker->CompareTag(Tags::Player))) {
    GameObject* robot = attacker ? attacker : ai->playerTransform.get();
    ai->SetCurrentTarget(robot);
    ai->targetEyeHeight = 0.5f;
    ai->TargetAIComponent = nullptr;
    ai->playerAttacked = true;
    ai->damaged = true;
    return;
  }
  AI* other = attacker ? attacker->GetComponent<AI>() : nullptr;
  // Friendly fire from its own side does not turn an enemy.
  if (!other || other == ai || other->factionNum == ai->factionNum) return;
  ai->SetCurrentTarget(attacker);
  ai->TargetAIComponent = other;
  ai->targetEyeHeight = other->eyeHeight;
  ai->damaged = true;
}

void EnemyDamage::ShowHit() {
  if (hitEffect) hitEffect->Emit(4);
  AI* ai = GetComponent<AI>();
  Animation* clips = ai ? ai->AnimationComponent.get() : nullptr;
  // A hit clip already playing is left to finish, so rapid fire does not keep restarting it.
  if (clips && (*clips)["hit"] && !clips->IsPlaying("hit"))
    clips->CrossFade("hit", 0.05f, PlayMode::StopSameLayer);
}

void EnemyDamage::LeaveRegistries(AI* ai) {
  if (!ai) return;
  if (NPCRegistry* registry =
          ai->NPCMgrObj ? ai->NPCMgrObj->GetComponent<NPCRegistry>() : NPCRegistry::Find())
    registry->Remove(ai);
  if (ai->spawner) ai->spawner->Remove(ai);
}

void EnemyDamage::Die(const Vector3& awayFrom) {
  GameObject* self = gameObject();
  AI* ai = GetComponent<AI>();
  // Retagged before EnemyKilled is raised, so a listener that searches by tag no longer finds this
  // enemy.
  self->tag = Tags::Untagged;
  for (MinimapMarker* marker : self->GetComponentsInChildren<MinimapMarker>(true)) {
    marker->SetEnabled(false);
    Destroy(marker);
  }
  EnemyKilled();
  if (Animator* anim = ai ? ai->AnimatorComponent.get() : self->GetComponent<Animator>()) {
    anim->SetBool(EnemyAnim::Attacking, false);
    anim->SetBool(EnemyAnim::Run, false);
    anim->SetBool(EnemyAnim::Idle, true);
  }
  const Transform& t = transform();
  if (deadReplacement) {
    if (GameObject* body = Instantiate(deadReplacement, t.position(), t.rotation())) {
      if (!body->children().empty()) body->children().front()->SetActive(true);
      // The direction runs from the blow's origin to the enemy, so the body topples away from the
      // blow.
      if (auto* dead = body->GetComponent<DeadBody>()) dead->Knock(t.position() - awayFrom);
    }
  }
  if (dieSound && SoundManager::instance) SoundManager::instance->PlayBlastSound();
  LeaveRegistries(ai);
  // Destroy takes effect only at the end of the frame; switching the enemy off hides it beside its
  // replacement until then.
  self->SetActive(false);
  Destroy(self);
}

void EnemyDamage::RagdollDeath(Rigidbody* hitBody, const Vector3& push) {
  if (ragdollActive_) return;
  ragdollActive_ = true;
  GameObject* self = gameObject();
  AI* ai = GetComponent<AI>();
  // Counted and retagged like any other death: a fallen enemy is no target and no survivor.
  self->tag = Tags::Untagged;
  for (MinimapMarker* marker : self->GetComponentsInChildren<MinimapMarker>(true)) {
    marker->SetEnabled(false);
    Destroy(marker);
  }
  EnemyKilled();
  if (dieSound && SoundManager::instance) SoundManager::instance->PlayEnemyDieSound();
  LeaveRegistries(ai);
  // Unlike in Die, the object stays active, so its AI, agent and animation are stopped one by one;
  // a running animation would fight the physics for the pose.
  if (ai) {
    ai->StopAllRoutines();
    ai->SetEnabled(false);
  }
  if (auto* agent = GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
  for (Animator* a : self->GetComponentsInChildren<Animator>(true)) a->SetEnabled(false);
  for (Animation* a : self->GetComponentsInChildren<Animation>(true)) a->SetEnabled(false);
  for (const Ref<Rigidbody>& body : bodies) {
    if (!body) continue;
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
  }
  // The push comes after the bodies are freed, because a kinematic body does not respond to
  // forces.
  if (hitBody && push != Vector3{0.f}) hitBody->AddForce(push, ForceMode::Impulse);
}

}  // namespace mc
