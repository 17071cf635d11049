/*
 * Advances named clip states, blends them into one limb pose and sends out the clip events they
 * pass. Play, CrossFade and Stop only change the states; Update then moves fades and times, shares
 * weight between layers, builds the pose and dispatches events last, so handlers run after the
 * limbs are written. A state counts as playing while it is enabled, even as it fades out. The
 * effective weights run parallel to the states by index and are rebuilt on each update.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace mc {

Animation::~Animation() = default;

void Animation::OnEnable() {
  world().Live<Animation>().Add(this, live_);
  // A clip still enabled from before goes on where it was, because disabling the component doesn't
  // stop its states.
  if (playAutomatically && !clip.empty() && !isPlaying()) Play(clip);
}

void Animation::OnDisable() {
  live_.Leave();
}

void Animation::SetWrapMode(WrapMode mode) {
  wrapMode_ = mode;
  for (auto& s : states_) s->wrapMode = mode;
}

void Animation::AddClip(const AnimationClip& c, const std::string& name) {
  // A clip added under a name in use replaces the old state, so pointers obtained earlier for that
  // name dangle. The new state starts stopped.
  RemoveClip(name);
  auto state = std::unique_ptr<AnimationState>(new AnimationState(name, c));
  state->wrapMode = c.wrapMode == WrapMode::Default ? wrapMode_ : c.wrapMode;
  states_.push_back(std::move(state));
}

void Animation::AddClips(const AnimationClipSet& set) {
  for (auto& c : set.clips()) AddClip(c);
}

void Animation::RemoveClip(std::string_view name) {
  std::erase_if(states_, [&](const auto& s) { return s->name() == name; });
}

AnimationState* Animation::State(std::string_view name) const {
  for (auto& s : states_)
    if (s->name() == name) return s.get();
  return nullptr;
}

WrapMode Animation::Wrap(const AnimationState& s) const {
  WrapMode m = s.wrapMode == WrapMode::Default ? wrapMode_ : s.wrapMode;
  // When neither the state nor the player names a mode, the clip plays once.
  return m == WrapMode::Default ? WrapMode::Once : m;
}

void Animation::StopState(AnimationState& s) {
  s.enabled_ = false;
  s.time = 0.f;
  s.weight = 0.f;
  s.targetWeight = 0.f;
  s.fadeSpeed = 0.f;
  s.stopWhenFaded = false;
  // Marks the next update as the first of a play, which lets an event at the exact start time
  // fire.
  s.fresh = true;
}

bool Animation::Play() {
  return Play(clip);
}

bool Animation::Play(std::string_view name, PlayMode mode) {
  // Looked up before anything is stopped, so an unknown name leaves the current clips playing.
  AnimationState* target = State(name);
  if (!target) {
    Log::Warning("Animation on '" + (gameObject() ? gameObject()->name : std::string("?")) +
                 "': no clip '" + std::string(name) + "' to play");
    return false;
  }
  for (auto& s : states_)
    if (s.get() != target && (mode == PlayMode::StopAll || s->layer == target->layer))
      StopState(*s);
  if (!target->enabled_) target->time = 0.f, target->fresh = true;
  target->enabled_ = true;
  target->weight = target->targetWeight = 1.f;
  target->fadeSpeed = 0.f;
  // The target may be fading out from an earlier CrossFade; without this reset it could still be
  // stopped.
  target->stopWhenFaded = false;
  return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
  if (fadeLength <= 0.f) return Play(name, mode);
  AnimationState* target = State(name);
  if (!target) {
    Log::Warning("Animation on '" + (gameObject() ? gameObject()->name : std::string("?")) +
                 "': no clip '" + std::string(name) + "' to cross-fade to");
    return false;
  }
  // Weight per second for a full 0 to 1 change: a fade of 0.5 s gives 2, so a 0.1 s update moves a
  // weight by 0.2. A clip starting at partial weight arrives sooner.
  float rate = 1.f / fadeLength;
  for (auto& s : states_) {
    if (s.get() == target || !s->enabled_) continue;
    if (mode == PlayMode::StopAll || s->layer == target->layer) {
      s->targetWeight = 0.f;
      s->fadeSpeed = rate;
      s->stopWhenFaded = true;
    }
  }
  // A clip already playing keeps its time and weight and fades up from there.
  if (!target->enabled_) target->time = 0.f, target->weight = 0.f, target->fresh = true;
  target->enabled_ = true;
  target->targetWeight = 1.f;
  target->fadeSpeed = rate;
  target->stopWhenFaded = false;
  return true;
}

void Animation::Stop() {
  for (auto& s : states_) StopState(*s);
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = State(name)) StopState(*s);
}

void Animation::Rewind() {
  // Playing states stay enabled at their weights, and events at time 0 can fire again.
  for (auto& s : states_) s->time = 0.f, s->fresh = true;
}

bool Animation::IsPlaying(std::string_view name) const {
  AnimationState* s = State(name);
  return s && s->enabled_;
}

bool Animation::isPlaying() const {
  for (auto& s : states_)
    if (s->enabled_) return true;
  return false;
}

float Animation::CycleTime(const AnimationState& s) const {
  float t = s.normalizedTime();
  switch (Wrap(s)) {
    case WrapMode::Loop:
      return t - std::floor(t);
    case WrapMode::PingPong: {
      // The cycle is two lengths long, forward then back: a normalized time of 1.25 gives 0.75 on
      // the way back.
      float m = std::fmod(std::fabs(t), 2.f);
      return m <= 1.f ? m : 2.f - m;
    }
    default:
      return std::clamp(t, 0.f, 1.f);
  }
}

void Animation::Distribute() {
  // Highest layer first; each layer takes what the layers above left.
  effective_.assign(states_.size(), 0.f);
  std::vector<int> layers;
  for (auto& s : states_)
    if (s->enabled_) layers.push_back(s->layer);
  std::sort(layers.begin(), layers.end(), std::greater<>());
  // Removes repeated layers, which sorting has put side by side, so that each takes its share
  // once.
  layers.erase(std::unique(layers.begin(), layers.end()), layers.end());
  float remaining = 1.f;
  for (int layer : layers) {
    float sum = 0.f;
    for (auto& s : states_)
      if (s->enabled_ && s->layer == layer) sum += s->weight;
    if (sum <= 0.f) continue;
    // Weights are scaled down to fit but never up. With 0.6 on layer 1 and 1 on layer 0, the upper
    // layer keeps 0.6 and the lower gets 0.4; two clips at 1 on the top layer get 0.5 each.
    float scale = sum > remaining ? remaining / sum : 1.f;
    for (std::size_t i = 0; i < states_.size(); ++i)
      if (states_[i]->enabled_ && states_[i]->layer == layer)
        effective_[i] = states_[i]->weight * scale;
    remaining -= sum * scale;
    if (remaining <= 0.f) break;
  }
}

float Animation::EffectiveWeight(std::string_view name) const {
  // Gives 0 for an unknown name and before the first update, when no weights have been worked out.
  for (std::size_t i = 0; i < states_.size() && i < effective_.size(); ++i)
    if (states_[i]->name() == name) return effective_[i];
  return 0.f;
}

void Animation::Update(float dt) {
  pending_.clear();
  for (auto& sp : states_) {
    AnimationState& s = *sp;
    if (!s.enabled_) continue;
    if (s.fadeSpeed > 0.f) {
      s.weight = math::MoveTowards(s.weight, s.targetWeight, s.fadeSpeed * dt);
      if (s.weight == s.targetWeight) s.fadeSpeed = 0.f;
      // Stopped before its time advances, so a clip that has faded out adds no events or pose in
      // this update.
      if (s.stopWhenFaded && s.weight <= 0.f) {
        StopState(s);
        continue;
      }
    }
    float length = s.clip_.length;
    // Dividing needs a length above 0, which the JSON loader enforces for the clips it reads.
    float from = s.time / length;
    s.time += dt * s.speed;
    float to = s.time / length;
    WrapMode wrap = Wrap(s);
    bool repeats = wrap == WrapMode::Loop || wrap == WrapMode::PingPong;
    // Events: once per loop for repeating clips, once per play otherwise.
    if (!s.clip_.events.empty() && to != from) {
      float lo = std::min(from, to), hi = std::max(from, to);
      // The start is left out and the end included, so an event on the border of two updates fires
      // once. A fresh state also accepts its exact start.
      auto inside = [&](float t) { return (t > lo && t <= hi) || (s.fresh && t == from); };
      // Repeating clips test each loop the step touches. Going from 1.4 to 1.6 with an event at
      // 0.5, k is 1 and 1.5 lies inside. A long step covers at most nine loops, and events beyond
      // those are dropped.
      int first = repeats ? static_cast<int>(std::floor(lo)) : 0;
      int last = repeats ? std::min(static_cast<int>(std::floor(hi)), first + 8) : 0;
      for (int k = first; k <= last; ++k)
        for (auto& e : s.clip_.events)
          if (inside(static_cast<float>(k) + e.time)) pending_.push_back(e);
    }
    s.fresh = false;
    // Checked after the events are gathered, so one at the very end of the clip still fires.
    if (wrap == WrapMode::Once && s.time >= length) {
      StopState(s);  // a clip played once stops and rewinds at its end
    } else if (wrap == WrapMode::ClampForever && s.time > length) {
      s.time = length;
    }
  }
  Distribute();
  pose_.Clear();
  samples_.clear();
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (effective_[i] > 0.f && states_[i]->clip_.pose)
      samples_.push_back({&*states_[i]->clip_.pose, CycleTime(*states_[i]), effective_[i]});
  pose_.AddLayer(samples_, 1.f);
  GameObject* go = gameObject();
  if (!go) return;
  if (writeLimbs) pose_.WriteTo(*go);
  // Moved to a local so that the loop doesn't depend on a member that a handler could change
  // through this component.
  auto events = std::move(pending_);
  pending_.clear();
  for (auto& e : events) {
    if (!anim_detail::DispatchAnimationEvent(*go, e) &&
        std::find(warned_.begin(), warned_.end(), e.functionName) == warned_.end()) {
      warned_.push_back(e.functionName);
      Log::Warning("Animation on '" + go->name + "': clip event '" + e.functionName + "' of '" +
                   e.source + "' has no receiver");
    }
    // A handler that disables the player drops the remaining events of this update; they aren't
    // kept for later.
    if (!isActiveAndEnabled()) return;
  }
}

}  // namespace mc
