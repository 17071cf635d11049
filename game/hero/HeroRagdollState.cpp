/*
 * Walks the object tree once to park the limbs, then swaps control between animator and physics.
 * The set-up walk fills the lists that entering and leaving read, so it has to run before the
 * first fall. Entering hands the limbs to the simulation, a timer ends the fall, and leaving puts
 * back the parked poses.
 */
#include "game/hero/HeroRagdollState.h"

#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/hero/HeroAnimParams.h"
#include "game/hero/HeroCtrl.h"
#include "game/state/PhysicsLayers.h"

namespace mc {

void HeroRagdollState::ParkLimbs() {
  HeroCtrl& c = hero_;
  bones_.clear();
  bonePoses_.clear();
  // An explicit stack takes parents before their children; pushing children last to first makes
  // the first child come off first.
  std::vector<Transform*> stack{&c.transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject* go = t->gameObject();
    bones_.push_back(go);
    // The robot's own body stays out, so only limbs are made kinematic and get a stored pose.
    if (auto* body = go->GetComponent<Rigidbody>(); body && body != c.rb_.get()) {
      body->SetIsKinematic(true);
      bonePoses_.push_back({go, t->localPosition(), t->localRotation()});
    }
    for (auto* col : go->GetComponents<Collider>())
      if (col != static_cast<Collider*>(c.capsule_.get())) col->SetIsTrigger(true);
    for (int i = t->childCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
  }
}

// The limbs fly on with the body's speed and the stick's push; the animator lets go of them.
void HeroRagdollState::Enter() {
  HeroCtrl& c = hero_;
  c.startRagdoll = true;
  if (c.anim_) {
    c.anim_->cullingMode = AnimatorCullingMode::AlwaysAnimate;
    c.anim_->SetEnabled(false);
  }
  Transform& t = c.transform();
  // Read before the body turns kinematic below. Falling at 10 with the stick fully forward gives
  // forward * 2 and, after the extra 3, a downward speed of 13.
  Vector3 u =
      (c.rb_ ? c.rb_->velocity() : Vector3{0.f}) + t.forward() * c.v * 2.f + t.right() * c.h * 2.f;
  u.y -= 3.f;
  if (c.rb_) c.rb_->SetIsKinematic(true);
  Physics::IgnoreLayerCollision(Layers::Ragdoll, Layers::Ragdoll);
  for (auto& bone : bones_) {
    if (!bone || bone.get() == c.gameObject()) continue;
    auto* body = bone->GetComponent<Rigidbody>();
    if (!body) continue;
    body->SetIsKinematic(false);
    if (auto* col = bone->GetComponent<Collider>()) col->SetIsTrigger(false);
    body->SetDrag(0.f);
    body->SetVelocity(u);
  }
  // Cleared so that the walking step does not take the request up again after recovery.
  c.startRagdoll = false;
  c.StartRoutine(HeroCtrl::kJustHolster, c.JustHolster());
  time_ = 0.f;
}

void HeroRagdollState::Step(float dt) {
  time_ += dt;
  if (time_ >= hero_.ragdollRecoverTime) hero_.Become(HeroCtrl::BaseState::Base);
}

// The limbs parked again where they were, the body upright, the animator back on.
void HeroRagdollState::Exit() {
  HeroCtrl& c = hero_;
  for (auto& p : bonePoses_) {
    if (!p.bone) continue;
    if (auto* body = p.bone->GetComponent<Rigidbody>()) {
      body->SetVelocity(Vector3{0.f});
      body->SetIsKinematic(true);
    }
    if (auto* col = p.bone->GetComponent<Collider>()) col->SetIsTrigger(true);
    p.bone->transform().SetLocalPosition(p.position);
    p.bone->transform().SetLocalRotation(p.rotation);
  }
  if (c.rb_) {
    c.rb_->SetIsKinematic(false);
    c.rb_->SetUseGravity(true);
    c.rb_->SetDrag(c.baseDrag);
  }
  // Only the heading is kept; pitch and roll go to zero.
  Vector3 e = c.transform().eulerAngles();
  c.transform().SetRotation(math::Euler(0.f, e.y, 0.f));
  c.LoadBaseGraph();
  if (c.anim_) {
    c.anim_->SetEnabled(true);
    c.anim_->SetBool(HeroAnim::StandUp, true);
  }
}

}  // namespace mc
