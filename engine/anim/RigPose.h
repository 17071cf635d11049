#pragma once
// The limb rotations an animator or clip player shows this frame, blended from the pose
// cycles of its states and layers; written into the limb child objects of the rig.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/PoseCycle.h"
#include "engine/core/Object.h"

namespace mc {

class GameObject;

struct LimbRotation {
  std::string limb;
  Quaternion rotation{1, 0, 0, 0};
};

class RigPose {
 public:
  void Clear() { limbs_.clear(); }
  // Blends one layer's samples by weight (a limb a sample does not name counts as the rest
  // rotation), then lays the result over the lower layers by `layerWeight` on the limbs it names.
  void AddLayer(const std::vector<PoseSample>& samples, float layerWeight);

  const std::vector<LimbRotation>& limbs() const { return limbs_; }
  // Null when no pose names the limb.
  const Quaternion* Find(std::string_view limb) const;

  // Sets the local rotation of each named limb object found under `root`. Bindings are cached;
  // call ForgetBindings when the rig's children change.
  void WriteTo(GameObject& root);
  void ForgetBindings() { bindings_.clear(); }

 private:
  LimbRotation& Slot(const std::string& limb);

  std::vector<LimbRotation> limbs_;
  std::vector<std::pair<std::string, Ref<GameObject>>> bindings_;
  std::vector<std::pair<std::string, glm::vec4>> scratch_;
};

}  // namespace mc
