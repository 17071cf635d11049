#pragma once
// An animation graph: parameters, layers of states with transitions, root motion and limb
// poses, loaded from a JSON file of content/anim/ (format in content/anim/README.md).
//
// Naming: a state's "name" is its path inside its layer, sub-machines separated by dots
// ("WalkTree.TreeW", "Idle"); its full path is "<layer name>.<name>" ("Base Layer.WalkTree.TreeW")
// and its short name is the last segment ("TreeW"). AnimatorStateInfo::IsName accepts any of
// them: a name matches when it equals the full path or ends it at a dot boundary.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimParam.h"
#include "engine/anim/AnimationDataError.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/anim/BlendSpace.h"
#include "engine/anim/PoseCycle.h"

namespace mc {

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.f;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  int parameter = -1;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.f;
};

struct AnimatorTransition {
  int destination = -1;  // state index in the same layer
  std::vector<AnimatorCondition> conditions;
  float duration = 0.25f;  // seconds of cross-fade
  bool hasExitTime = false;
  float exitTime = 1.f;              // normalized time of the source state
  float offset = 0.f;                // normalized start time in the destination
  bool canTransitionToSelf = false;  // any-state transitions only
};

// Root motion of a state: a local-space velocity (m/s) and a turn rate (degrees/s about up)
// per sample, blended over the parameters, scaled by the playback speed.
struct RootMotion {
  BlendSpace space;
  std::vector<Vector3> velocity;
  std::vector<float> turn;
  bool empty() const { return velocity.empty(); }
};

struct PoseBlend {
  BlendSpace space;
  std::vector<int> poses;  // indices into AnimatorController::poses()
  bool empty() const { return poses.empty(); }
};

struct AnimatorState {
  std::string name;  // path in the layer
  std::string shortName;
  std::string fullPath;
  std::string tag;
  std::int32_t fullPathHash = 0, shortNameHash = 0, tagHash = 0;
  float length = 1.f;  // seconds at speed 1
  bool loop = true;
  float speed = 1.f;
  int speedParameter = -1;  // float parameter multiplying the speed, or -1
  RootMotion rootMotion;
  PoseBlend pose;
  std::vector<AnimationEvent> events;  // sorted by time
  std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1.f;
  bool ikPass = false;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyState;
};

class AnimatorController {
 public:
  // Reads and validates a graph; throws AnimationDataError naming file, field and expectation.
  // A file may name a "base" graph (relative to itself) whose parameters, poses and layers it
  // extends: same-named layers and poses are replaced, new ones appended.
  static std::shared_ptr<const AnimatorController> Load(const std::filesystem::path& file);
  // Same, from text already in memory; `label` stands for the file name in errors.
  static std::shared_ptr<const AnimatorController> Parse(std::string_view jsonText,
                                                         const std::string& label);

  const std::string& name() const { return name_; }
  const std::string& file() const { return file_; }
  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorLayer>& layers() const { return layers_; }
  const std::vector<PoseCycle>& poses() const { return poses_; }

  int FindParameter(std::string_view name) const;
  int FindParameter(AnimParam id) const;
  int FindLayer(std::string_view name) const;
  // Index of the state in `layer` whose name matches as AnimatorStateInfo::IsName does.
  int FindState(int layer, std::string_view name) const;

 private:
  friend struct ControllerParser;
  std::string name_;
  std::string file_;
  std::vector<AnimatorControllerParameter> parameters_;
  std::vector<std::uint32_t> parameterHashes_;  // AnimParam::Hash of each parameter's name
  std::vector<AnimatorLayer> layers_;
  std::vector<PoseCycle> poses_;
};

// True when `query` equals `fullPath` or ends it at a dot boundary.
bool AnimatorNameMatches(std::string_view fullPath, std::string_view query);

}  // namespace mc
