#pragma once
// The animation controller component: plays an AnimatorController graph, holds its named
// parameters, reports state info, delivers root motion, runs IK passes and clip events.
//
// Each frame AnimationSystem calls Update(dt), which in order:
//   1. per layer: advances the states (and a running cross-fade) by dt * speed; for layer 0
//      takes the root motion of that step (the blend of the current and next state); then
//      checks any-state transitions and the current state's transitions (only when not in a
//      transition; the first that holds wins and consumes the triggers it tested);
//   2. fires the clip events passed in that step (states fading out included), once per loop;
//   3. (a handler that swaps the graph or disables the animator ends the update there);
//   4. calls OnAnimatorMove on every enabled behaviour of the object. If none of them overrides
//      OnAnimatorMove and applyRootMotion is set, moves the transform itself; a behaviour that
//      overrides it takes over the motion (reads deltaPosition/deltaRotation and applies them);
//   5. clears the IK goals and calls OnAnimatorIK(layer) for each layer with an IK pass, in
//      layer order, whatever the layer's weight;
//   6. evaluates the limb pose and writes it into the limb child objects (writeLimbs).
// States, parameters and IK goals are kept while the animator or its object is disabled.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimationTypes.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/RigPose.h"
#include "engine/core/Component.h"
#include "engine/core/LiveList.h"

namespace mc {

class Behaviour;

struct AnimatorIKGoal {
  Vector3 position{0.f};
  Quaternion rotation{1, 0, 0, 0};
  float positionWeight = 0.f;
  float rotationWeight = 0.f;
};

struct AnimatorLookAt {
  Vector3 position{0.f};
  float weight = 0.f;
  float bodyWeight = 0.f;
  float headWeight = 1.f;
  float eyesWeight = 0.f;
  float clampWeight = 0.5f;
};

// What one layer shows: for a renderer or rig that poses the model itself.
struct AnimatorLayerBlend {
  const AnimatorState* current = nullptr;
  float currentTime = 0.f;              // normalized
  const AnimatorState* next = nullptr;  // set while in a transition
  float nextTime = 0.f;
  float transitionWeight = 0.f;  // weight of `next`, 0..1
  float layerWeight = 1.f;
};

class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  ~Animator() override;

  // --- graph -----------------------------------------------------------------------------
  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const {
    return controller_;
  }
  // Swaps the graph: parameters take the new graph's defaults and every layer starts in its
  // default state (the same graph again changes nothing). Null stops the animation.
  void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
  // Back to the default states and parameter values; forgets cached limb objects.
  void Rebind();

  // --- settings --------------------------------------------------------------------------
  float speed = 1.f;
  bool applyRootMotion = true;
  AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  // Set by the renderer when none of the object's renderers was seen; culling reads it.
  bool isVisible = true;
  // Write the evaluated limb pose into the limb child objects each update.
  bool writeLimbs = true;

  // --- parameters (an unknown name or a wrong type logs a warning once and does nothing) --
  void SetFloat(std::string_view name, float value);
  // Moves toward `value` as a critically damped spring taking about `dampTime` seconds.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  // Also sets or clears a trigger.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const;
  // The same by a parameter named in code (AnimParam.h): no text compared.
  void SetFloat(AnimParam id, float value);
  void SetFloat(AnimParam id, float value, float dampTime, float deltaTime);
  float GetFloat(AnimParam id) const;
  void SetInteger(AnimParam id, int value);
  void SetBool(AnimParam id, bool value);
  bool GetBool(AnimParam id) const;
  void SetTrigger(AnimParam id);
  void ResetTrigger(AnimParam id);
  bool HasParameter(AnimParam id) const;
  int parameterCount() const { return static_cast<int>(params_.size()); }

  // --- layers and states -----------------------------------------------------------------
  int layerCount() const { return static_cast<int>(layers_.size()); }
  std::string GetLayerName(int layer) const;
  int GetLayerIndex(std::string_view name) const;
  float GetLayerWeight(int layer) const;
  // Clamped to 0..1. The base layer always shows at full weight.
  void SetLayerWeight(int layer, float weight);

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The state being faded into; invalid when not in a transition.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
  bool IsInTransition(int layer) const;
  bool HasState(int layer, std::string_view name) const;
  AnimatorLayerBlend GetLayerBlend(int layer) const;
  // Jumps to a state now (layer -1: the first layer that has it).
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0.f);
  // Fades to a state over `seconds` (layer -1: the first layer that has it).
  void CrossFade(std::string_view state, float seconds, int layer = -1, float normalizedTime = 0.f);

  // --- root motion of the last update (world space) ----------------------------------------
  const Vector3& deltaPosition() const { return deltaPosition_; }
  const Quaternion& deltaRotation() const { return deltaRotation_; }
  Vector3 velocity() const { return velocity_; }

  // --- IK goals, set from OnAnimatorIK and kept until the next update's IK phase ------------
  void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  Vector3 GetIKPosition(AvatarIKGoal goal) const { return ik_[Goal(goal)].position; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return ik_[Goal(goal)].positionWeight; }
  Quaternion GetIKRotation(AvatarIKGoal goal) const { return ik_[Goal(goal)].rotation; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return ik_[Goal(goal)].rotationWeight; }
  const AnimatorIKGoal& ikGoal(AvatarIKGoal goal) const { return ik_[Goal(goal)]; }
  void SetLookAtPosition(const Vector3& position);
  void SetLookAtWeight(float weight, float bodyWeight = 0.f, float headWeight = 1.f,
                       float eyesWeight = 0.f, float clampWeight = 0.5f);
  const AnimatorLookAt& lookAt() const { return lookAt_; }
  // The layer whose IK pass is running, -1 outside the passes.
  int ikLayer() const { return ikLayer_; }

  // The limb rotations of the last update.
  const RigPose& pose() const { return pose_; }

  // One update of `dt` seconds (before speed); AnimationSystem calls it with the frame time.
  void Update(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Param {
    float f = 0.f;
    int i = 0;
    bool b = false;
    float dampVelocity = 0.f;
  };
  struct Playing {
    int state = -1;
    float time = 0.f;          // normalized
    float previousTime = 0.f;  // before the last advance
    bool fresh = true;         // not advanced since entered: events at its start time still fire
  };
  struct LayerRun {
    Playing current;
    Playing next;
    bool inTransition = false;
    float transitionTime = 0.f;
    float transitionDuration = 0.f;
    float weight = 1.f;
  };

  static int Goal(AvatarIKGoal g) { return static_cast<int>(g); }
  int FindParam(std::string_view name, AnimatorControllerParameterType want) const;
  int FindParam(AnimParam id, AnimatorControllerParameterType want) const;
  // `index` (found for `name`), or -1 with a warning when it is missing or of another type.
  int CheckParam(int index, std::string_view name, AnimatorControllerParameterType want) const;
  void SetFloatAt(int index, float value);
  void SetFloatAt(int index, float value, float dampTime, float deltaTime);
  void Warn(std::string_view name, const char* what) const;
  float ParamValue(int index) const;
  Vector2 BlendInput(const BlendSpace& space) const;
  float StateSpeed(const AnimatorState& s) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  void Consume(const AnimatorTransition& t);
  void StartTransition(int layer, int destination, float duration, float offset);
  void EvaluateTransitions(int layer);
  void Advance(int layer, float dt);
  void Advance(const AnimatorState& s, Playing& p, float dt);
  void CollectEvents(const AnimatorState& s, float from, float to, bool includeFrom);
  void ComputeRootMotion(float dt);
  void DeliverRootMotion();
  void RunIK();
  void EvaluatePose();
  bool StillCurrent(std::uint64_t generation) const;
  AnimatorStateInfo InfoOf(int layer, int state, float time) const;
  const AnimatorState& StateOf(int layer, int state) const {
    return controller_->layers()[layer].states[state];
  }

  std::shared_ptr<const AnimatorController> controller_;
  std::uint64_t generation_ = 0;
  std::vector<Param> params_;
  std::vector<LayerRun> layers_;
  std::vector<AnimationEvent> pendingEvents_;
  std::vector<float> weights_;
  std::vector<Ref<Behaviour>> behaviours_;
  std::vector<PoseSample> poseSamples_;
  Vector3 deltaPosition_{0.f};
  Quaternion deltaRotation_{1, 0, 0, 0};
  Vector3 velocity_{0.f};
  AnimatorIKGoal ik_[kIKGoalCount];
  AnimatorLookAt lookAt_;
  int ikLayer_ = -1;
  RigPose pose_;
  mutable std::unordered_set<std::string> warned_;
  LiveList<Animator>::Slot live_;
};

}  // namespace mc
