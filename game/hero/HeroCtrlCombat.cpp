// HeroCtrl's hand weapons and the two IK passes.
#include <cmath>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/hero/HeroAnimParams.h"
#include "game/hero/HeroCtrl.h"

namespace mc {

namespace {
// Accepts an unassigned slot or an object without a renderer, so callers can pass the whole weapon
// set unchecked. Only the renderer is switched; the object stays active.
void ShowRenderer(const Ref<GameObject>& go, bool on) {
  if (!go) return;
  if (auto* r = go->GetComponent<MeshRenderer>()) r->SetEnabled(on);
}
}  // namespace

// ------------------------------------------------------------------ weapons

void HeroCtrl::AllWeaponRenderers(bool on) {
  const Weapons& w = weapons;
  for (auto* g : {&w.sword_Hand, &w.sword_Holster, &w.bow_Hand, &w.bow_Holster, &w.bow_Quiver,
                  &w.rifle_Hand, &w.rifle_Holster, &w.pistol_Hand, &w.pistol_Holster})
    ShowRenderer(*g, on);
}

// Holsters are matched by identity. Pass an assigned one: a null argument would match an
// unassigned bow holster and show the quiver.
void HeroCtrl::ShowOnlyHolster(const Ref<GameObject>& holster) {
  const Weapons& w = weapons;
  for (auto* g : {&w.sword_Hand, &w.bow_Hand, &w.rifle_Hand, &w.pistol_Hand})
    ShowRenderer(*g, false);
  for (auto* g : {&w.sword_Holster, &w.bow_Holster, &w.rifle_Holster, &w.pistol_Holster})
    ShowRenderer(*g, g->get() == holster.get());
  ShowRenderer(w.bow_Quiver, holster.get() == w.bow_Holster.get());
}

Routine HeroCtrl::NextWeapon() {
  // Leaves before canNextWeapon is touched, so a refused change does not start the delay.
  if (baseState != BaseState::Base) co_return;
  canNextWeapon = false;
  auto next = [this] { weaponState = static_cast<WeaponState>(static_cast<int>(weaponState) + 1); };
  next();
  const std::pair<WeaponState, const Ref<GameObject>*> order[] = {
      {WeaponState::Sword, &weapons.sword_Holster},
      {WeaponState::Bow, &weapons.bow_Holster},
      {WeaponState::Rifle, &weapons.rifle_Holster},
      {WeaponState::Pistol, &weapons.pistol_Holster}};
  // The array follows the enum's order, so skipping an empty holster lets the same pass try the
  // next weapon. From None with no sword holster, Sword becomes Bow and the next turn of the loop
  // handles Bow.
  for (auto& [state, holster] : order) {
    if (weaponState != state) continue;
    if (!*holster)
      next();
    else
      ShowOnlyHolster(*holster);
  }
  // Stepping past Pistol, from 4 to 5, wraps round to None and hides every weapon. An unassigned
  // pistol holster ends here too.
  if (static_cast<int>(weaponState) > static_cast<int>(WeaponState::Pistol)) {
    weaponState = WeaponState::None;
    AllWeaponRenderers(false);
  }
  co_await WaitForSeconds(0.3f);
  canNextWeapon = true;
}

// The two objects are taken by value because the routine outlives the call that started it. The
// flag stays down for sec plus 2 seconds.
Routine HeroCtrl::DrawHolster(float sec, Ref<GameObject> on, Ref<GameObject> off) {
  canDrawHolster = false;
  co_await WaitForSeconds(sec);
  ShowRenderer(on, true);
  ShowRenderer(off, false);
  co_await WaitForSeconds(2.f);
  canDrawHolster = true;
}

Routine HeroCtrl::JustHolster() {
  if (weaponState == WeaponState::None) co_return;
  WeaponSlot w = Slot(weaponState);
  // Waits for the whole sequence, so the weapon's bool drops only after the trailing delay: for
  // the bow, 0.6 plus 2 seconds. The slot was copied before the wait, so a change of weaponState
  // meanwhile does not affect it.
  co_await StartRoutine(DrawHolster(w.stow, w.holster, w.hand));
  if (anim_) anim_->SetBool(w.param, false);
}

HeroCtrl::WeaponSlot HeroCtrl::Slot(WeaponState state) const {
  const Weapons& w = weapons;
  switch (state) {
    case WeaponState::Sword:
      return {HeroAnim::Sword, w.sword_Hand, w.sword_Holster, 0.3f, 0.3f};
    case WeaponState::Bow:
      return {HeroAnim::Bow, w.bow_Hand, w.bow_Holster, 0.3f, 0.6f};
    case WeaponState::Rifle:
      return {HeroAnim::Rifle, w.rifle_Hand, w.rifle_Holster, 0.3f, 0.9f};
    case WeaponState::Pistol:
      return {HeroAnim::Pistol, w.pistol_Hand, w.pistol_Holster, 0.2f, 0.6f};
    case WeaponState::None:
      break;
  }
  return {AnimParam{""}, nullptr, nullptr, 0.f, 0.f};
}

// ------------------------------------------------------------------ IK

void HeroCtrl::OnAnimatorIK(int layer) {
  if (layer == 1)
    FeetPlacementIK();
  else if (layer == 2)
    AimLookIK();
}

void HeroCtrl::FeetPlacementIK() {
  if (!anim_) return;
  if (!useIdleFeetPlacement) {
    if (anim_->GetLayerWeight(1) != 0.f) anim_->SetLayerWeight(1, 0.f);
    return;
  }
  if (!grounded || !st.IsTag("MoveTree")) return;
  // The weight is read once and the rest of the pass uses this old value. Starting from 0 with a
  // frame of 0.02, this pass stores 0.12 and stops at the threshold below; the next one places the
  // feet.
  float w = anim_->GetLayerWeight(1);
  float dt = Time::deltaTime;
  if (h == 0.f && v == 0.f) {
    if (w < 1.f) anim_->SetLayerWeight(1, w + dt + 0.1f);
  } else if (w > 0.f) {
    anim_->SetLayerWeight(1, w - (dt + 0.2f));
  }
  if (w <= 0.1f) return;
  Transform& t = transform();
  // Each foot's ray starts about 0.22 to the side and 1 above the hero's origin, and reaches 1
  // below it.
  Vector3 side = t.right() / 4.5f;
  RaycastHit left, right;
  if (!CastIgnoringSelf(t.position() + t.up() - side, -math::Up, 2.f, groundLayers, left) ||
      !CastIgnoringSelf(t.position() + t.up() + side, -math::Up, 2.f, groundLayers, right))
    return;
  // Both rays start at the same height when the hero is upright, so the difference in length is
  // the height of the step between the feet. The body sinks by that much, scaled by the weight, to
  // let the lower foot reach the ground.
  float d = std::fabs(left.distance - right.distance);
  if (d < 0.05f) return;
  anim_->SetIKPositionWeight(AvatarIKGoal::LeftFoot, w);
  anim_->SetIKPositionWeight(AvatarIKGoal::RightFoot, w);
  if (rb_)
    rb_->SetPosition(rb_->position() - Vector3{0.f, d, 0.f} * w);
  else
    t.SetPosition(t.position() - Vector3{0.f, d, 0.f} * w);
  anim_->SetIKPosition(AvatarIKGoal::LeftFoot, left.point + Vector3{0.f, 0.09f, 0.f});
  anim_->SetIKPosition(AvatarIKGoal::RightFoot, right.point + Vector3{0.f, 0.09f, 0.f});
}

void HeroCtrl::AimLookIK() {
  if (!anim_ || baseState != BaseState::Combat || st.IsTag("Evade_F")) return;
  if (!cam) return;
  Transform& c = cam->transform();
  // Looks at a point far ahead of the camera, so the upper body follows the view and not the
  // hero's heading.
  anim_->SetLookAtPosition(c.position() + c.forward() * 22.f);
  anim_->SetLookAtWeight(1.f, 0.5f, 0.7f, 0.f, 0.5f);
}

}  // namespace mc
