#pragma once
// The legacy clip player: named clips played, cross-faded and stopped by name, each with its
// own state (time, speed, weight, layer, wrap mode). Higher layers take weight first.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/RigPose.h"
#include "engine/core/Component.h"
#include "engine/core/LiveList.h"

namespace mc {

class AnimationState {
 public:
  const std::string& name() const { return name_; }
  const AnimationClip& clip() const { return clip_; }
  float length() const { return clip_.length; }
  bool enabled() const { return enabled_; }  // playing (fading out included)

  float time = 0.f;  // seconds; keeps growing on looping clips
  float speed = 1.f;
  float weight = 0.f;
  int layer = 0;
  WrapMode wrapMode = WrapMode::Default;  // Default: the player's wrap mode

  float normalizedTime() const { return time / clip_.length; }
  void SetNormalizedTime(float t) { time = t * clip_.length; }

 private:
  friend class Animation;
  AnimationState(std::string name, AnimationClip clip)
      : name_(std::move(name)), clip_(std::move(clip)) {}
  std::string name_;
  AnimationClip clip_;
  bool enabled_ = false;
  float targetWeight = 0.f;
  float fadeSpeed = 0.f;  // weight per second, 0 = no fade
  bool stopWhenFaded = false;
  bool fresh = true;
};

class Animation : public Component {
 public:
  ~Animation() override;

  std::string clip;  // the default clip, played by Play() and on enabling
  bool playAutomatically = true;
  bool writeLimbs = true;

  // Applies to every clip now and to clips added later whose own mode is Default.
  void SetWrapMode(WrapMode mode);
  WrapMode wrapMode() const { return wrapMode_; }

  void AddClip(const AnimationClip& c) { AddClip(c, c.name); }
  void AddClip(const AnimationClip& c, const std::string& name);
  void AddClips(const AnimationClipSet& set);
  void RemoveClip(std::string_view name);
  int GetClipCount() const { return static_cast<int>(states_.size()); }
  AnimationState* operator[](std::string_view name) const { return State(name); }
  AnimationState* State(std::string_view name) const;

  // Plays a clip at full weight, stopping the others of its layer (or all). A clip already
  // playing goes on from where it is. False (and a warning) when there is no such clip.
  bool Play();
  bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
  // Fades the clip in over `fadeLength` seconds and the others of its layer (or all) out.
  bool CrossFade(std::string_view name, float fadeLength = 0.3f,
                 PlayMode mode = PlayMode::StopSameLayer);
  // Stops and rewinds.
  void Stop();
  void Stop(std::string_view name);
  void Rewind();
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;

  // The blend of the last update (weights after layering), and the limb pose from it.
  const RigPose& pose() const { return pose_; }
  float EffectiveWeight(std::string_view name) const;

  // AnimationSystem calls this with the frame time.
  void Update(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  WrapMode Wrap(const AnimationState& s) const;
  void StopState(AnimationState& s);
  void Distribute();
  float CycleTime(const AnimationState& s) const;

  std::vector<std::unique_ptr<AnimationState>> states_;
  std::vector<float> effective_;
  std::vector<AnimationEvent> pending_;
  std::vector<PoseSample> samples_;
  RigPose pose_;
  WrapMode wrapMode_ = WrapMode::Default;
  LiveList<Animation>::Slot live_;
  std::vector<std::string> warned_;  // events without a receiver, reported once
};

}  // namespace mc
