/*
 * Blends weighted pose samples into one rotation per limb name and writes the results to the rig's
 * child transforms. AddLayer averages its samples in scratch_, then slerps that average onto what
 * earlier calls left in limbs_, so lower layers must be added first. WriteTo applies limbs_
 * through a cache from limb name to object.
 */
#include "engine/anim/RigPose.h"

#include "engine/core/GameObject.h"

namespace mc {

namespace {
glm::vec4 AsVec(const Quaternion& q) {
  return {q.w, q.x, q.y, q.z};
}
}  // namespace

LimbRotation& RigPose::Slot(const std::string& limb) {
  for (auto& l : limbs_)
    if (l.limb == limb) return l;
  limbs_.push_back({limb, Quaternion(1, 0, 0, 0)});
  return limbs_.back();
}

const Quaternion* RigPose::Find(std::string_view limb) const {
  for (auto& l : limbs_)
    if (l.limb == limb) return &l.rotation;
  return nullptr;
}

void RigPose::AddLayer(const std::vector<PoseSample>& samples, float layerWeight) {
  if (layerWeight <= 0.f) return;
  float total = 0.f;
  for (auto& s : samples)
    if (s.pose && s.weight > 0.f) total += s.weight;
  if (total <= 0.f) return;
  // Weighted sum of sign-aligned quaternions (normalised afterwards); the weight of samples
  // that do not name a limb goes to the rest rotation.
  scratch_.clear();
  for (auto& s : samples) {
    if (!s.pose || s.weight <= 0.f) continue;
    for (auto& limb : s.pose->limbs) {
      glm::vec4* acc = nullptr;
      for (auto& e : scratch_)
        if (e.first == limb.limb) acc = &e.second;
      if (!acc) {
        // Starting from total times rest counts samples that lack the limb without visiting them:
        // with weights 3 and 1, where only the first names the limb, 4 rest + 3 (q - rest) = 3 q +
        // rest.
        scratch_.emplace_back(limb.limb, glm::vec4(total, 0, 0, 0));  // rest rotation, full weight
        acc = &scratch_.back().second;
      }
      glm::vec4 q = AsVec(limb.Evaluate(s.time));
      // q and -q are the same rotation, but with opposite signs they would cancel in the sum.
      if (glm::dot(q, *acc) < 0.f) q = -q;
      *acc += (q - glm::vec4(1, 0, 0, 0)) * s.weight;  // swap this sample's rest share for q
    }
  }
  for (auto& [name, v] : scratch_) {
    float len = glm::length(v);
    Quaternion q = len > 1e-6f ? Quaternion(v.x / len, v.y / len, v.z / len, v.w / len)
                               : Quaternion(1, 0, 0, 0);
    LimbRotation& slot = Slot(name);
    slot.rotation = layerWeight >= 1.f ? q : math::Slerp(slot.rotation, q, layerWeight);
  }
}

void RigPose::WriteTo(GameObject& root) {
  for (auto& l : limbs_) {
    std::pair<std::string, Ref<GameObject>>* bound = nullptr;
    for (auto& b : bindings_)
      if (b.first == l.limb) bound = &b;
    if (!bound) {
      Transform* t = l.limb == "." ? &root.transform() : root.transform().Find(l.limb);
      // A failed lookup is cached as null too, so it is not searched for again until
      // ForgetBindings.
      bindings_.emplace_back(l.limb, t ? t->gameObject() : nullptr);
      bound = &bindings_.back();
    }
    if (GameObject* limb = bound->second.get()) limb->transform().SetLocalRotation(l.rotation);
  }
}

}  // namespace mc
