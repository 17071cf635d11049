#pragma once
// Small value types shared by the animation controller, the clip player and their data files.
#include <cstdint>
#include <string>
#include <string_view>

namespace mc {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

// How a transition condition compares its parameter with its threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// AlwaysAnimate: every frame. CullUpdateTransforms: while not visible the state machine and
// root motion still run, but IK passes and limb poses are skipped. CullCompletely: while not
// visible nothing runs (time stands still).
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };

// Normal follows Time::deltaTime (time scale, pause); UnscaledTime follows real frame time.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
inline constexpr int kIKGoalCount = 4;

// Legacy clip wrap modes. Default means "use the player's wrapMode"; Clamp is the same as Once.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever, Clamp = Once };

enum class PlayMode { StopSameLayer, StopAll };

// A call marked at a point of a state or clip: `functionName` is looked up on the behaviours
// of the animated object (see AnimationEventReceiver).
struct AnimationEvent {
  std::string functionName;
  float time = 0.f;  // normalized 0..1 within one loop
  float floatParameter = 0.f;
  int intParameter = 0;
  std::string stringParameter;
  std::string source;  // state full path or clip name that fired it
};

// Stable 32-bit hash of a state, tag or parameter name (FNV-1a).
constexpr std::int32_t AnimatorStringToHash(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (char c : s) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<std::int32_t>(h);
}

}  // namespace mc
