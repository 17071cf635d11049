/*
 * Runs a shared animation graph on one game object, turning parameter values and the playing
 * states of each layer into events, root motion, IK callbacks and a limb pose. Game code sets
 * parameters or asks for a state by name; Update then moves the layers' clocks and picks
 * transitions, sends the collected events, offers the root motion to the behaviours, runs the IK
 * passes and blends the pose, in that order. The graph is only read here, while params_ and
 * layers_ hold this object's own values in the same order as the graph's lists, so Rebind refills
 * them when the graph changes. Callbacks may swap the graph in the middle of an update, which
 * generation_ lets Update notice.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace mc {

namespace {

constexpr int kMaxLoopsPerStep = 8;  // events of at most this many loops fire in one update

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  SetRuntimeAnimatorController(std::move(controller));
}

Animator::~Animator() = default;

void Animator::OnEnable() {
  world().Live<Animator>().Add(this, live_);
}

void Animator::OnDisable() {
  live_.Leave();
}

// Setting the graph that is already in use keeps the running states and parameter values; a
// different one, or null, restarts everything through Rebind.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
  if (controller == controller_) return;
  controller_ = std::move(controller);
  Rebind();
}

// Puts the animator back to the start of its graph: default parameters, default states, no fades
// and no root motion. Without a graph the lists stay empty, so the loops over layers do nothing.
// warned_ is kept, so a rebind does not repeat old warnings.
void Animator::Rebind() {
  // Raised even when the graph stays the same, because an update in progress must also stop when
  // its layers have been rebuilt under it.
  ++generation_;
  params_.clear();
  layers_.clear();
  pose_.Clear();
  pose_.ForgetBindings();
  deltaPosition_ = Vector3(0.f);
  deltaRotation_ = Quaternion(1, 0, 0, 0);
  velocity_ = Vector3(0.f);
  if (!controller_) return;
  // Entry i belongs to the graph's parameter i. Conditions, state speeds and blend spaces index
  // params_ by that position, so none may be skipped or reordered.
  for (auto& p : controller_->parameters()) {
    Param v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.defaultBool;
    params_.push_back(v);
  }
  for (auto& l : controller_->layers()) {
    LayerRun run;
    run.current.state = l.defaultState;
    run.weight = l.defaultWeight;
    layers_.push_back(run);
  }
}

// --- parameters ----------------------------------------------------------------------------

void Animator::Warn(std::string_view name, const char* what) const {
  // The key joins the problem and the name, so each pair is logged once per animator, however
  // often a behaviour sets the parameter.
  std::string key = std::string(what) + ":" + std::string(name);
  if (!warned_.insert(key).second) return;
  std::string owner = gameObject() ? gameObject()->name : std::string("?");
  std::string graph = controller_ ? controller_->name() : std::string("(none)");
  Log::Warning("Animator on '" + owner + "': parameter '" + std::string(name) + "' " + what +
               " in graph '" + graph + "'");
}

int Animator::FindParam(std::string_view name, AnimatorControllerParameterType want) const {
  return CheckParam(controller_ ? controller_->FindParameter(name) : -1, name, want);
}

int Animator::FindParam(AnimParam id, AnimatorControllerParameterType want) const {
  return CheckParam(controller_ ? controller_->FindParameter(id) : -1, id.name(), want);
}

// Turns a lookup result into an index that is safe to use with params_, or -1 after a warning. The
// setters ignore -1 and the getters answer 0 or false, so a misspelt name does not stop the game.
int Animator::CheckParam(int index, std::string_view name,
                         AnimatorControllerParameterType want) const {
  if (index < 0) {
    Warn(name, "does not exist");
    return -1;
  }
  auto type = controller_->parameters()[index].type;
  bool flagWanted = want == AnimatorControllerParameterType::Bool ||
                    want == AnimatorControllerParameterType::Trigger;
  bool flagFound = type == AnimatorControllerParameterType::Bool ||
                   type == AnimatorControllerParameterType::Trigger;
  // A trigger also passes where a Bool is wanted, as both live in Param::b, so GetBool can tell
  // whether a trigger is still waiting. The reverse is refused: SetTrigger on a Bool warns and
  // changes nothing.
  bool ok =
      type == want || (flagWanted && flagFound && want == AnimatorControllerParameterType::Bool);
  if (!ok) {
    // Indexed by the wanted type, so the texts must keep the order Float, Int, Bool, Trigger of
    // the enum.
    static const char* kNames[] = {"is not a Float", "is not an Int", "is not a Bool",
                                   "is not a Trigger"};
    Warn(name, kNames[static_cast<int>(want)]);
    return -1;
  }
  return index;
}

void Animator::SetFloat(std::string_view name, float value) {
  SetFloatAt(FindParam(name, AnimatorControllerParameterType::Float), value);
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  SetFloatAt(FindParam(name, AnimatorControllerParameterType::Float), value, dampTime, deltaTime);
}

void Animator::SetFloat(AnimParam id, float value) {
  SetFloatAt(FindParam(id, AnimatorControllerParameterType::Float), value);
}

void Animator::SetFloat(AnimParam id, float value, float dampTime, float deltaTime) {
  SetFloatAt(FindParam(id, AnimatorControllerParameterType::Float), value, dampTime, deltaTime);
}

float Animator::GetFloat(AnimParam id) const {
  int i = FindParam(id, AnimatorControllerParameterType::Float);
  return i < 0 ? 0.f : params_[i].f;
}

void Animator::SetInteger(AnimParam id, int value) {
  int i = FindParam(id, AnimatorControllerParameterType::Int);
  if (i >= 0) params_[i].i = value;
}

void Animator::SetBool(AnimParam id, bool value) {
  int i = FindParam(id, AnimatorControllerParameterType::Bool);
  if (i >= 0) params_[i].b = value;
}

bool Animator::GetBool(AnimParam id) const {
  int i = FindParam(id, AnimatorControllerParameterType::Bool);
  return i >= 0 && params_[i].b;
}

void Animator::SetTrigger(AnimParam id) {
  int i = FindParam(id, AnimatorControllerParameterType::Trigger);
  if (i >= 0) params_[i].b = true;
}

void Animator::ResetTrigger(AnimParam id) {
  int i = FindParam(id, AnimatorControllerParameterType::Trigger);
  if (i >= 0) params_[i].b = false;
}

// Asks the graph directly instead of going through FindParam, so probing for an optional parameter
// logs no warning.
bool Animator::HasParameter(AnimParam id) const {
  return controller_ && controller_->FindParameter(id) >= 0;
}

// Sets the value at once and forgets the damping speed, so that a later damped call starts from
// rest instead of carrying on an old movement.
void Animator::SetFloatAt(int i, float value) {
  if (i < 0) return;
  params_[i].f = value;
  params_[i].dampVelocity = 0.f;
}

// Moves the value towards the target a little on each call, keeping its speed in dampVelocity
// between calls. It therefore has to be called every step until the value arrives; a dampTime of
// zero or less jumps straight there.
void Animator::SetFloatAt(int i, float value, float dampTime, float deltaTime) {
  if (i < 0) return;
  Param& p = params_[i];
  if (dampTime <= 0.f) {
    p.f = value;
    p.dampVelocity = 0.f;
    return;
  }
  p.f = math::SmoothDamp(p.f, value, p.dampVelocity, dampTime, std::max(deltaTime, 0.f));
}

float Animator::GetFloat(std::string_view name) const {
  int i = FindParam(name, AnimatorControllerParameterType::Float);
  return i < 0 ? 0.f : params_[i].f;
}

void Animator::SetInteger(std::string_view name, int value) {
  int i = FindParam(name, AnimatorControllerParameterType::Int);
  if (i >= 0) params_[i].i = value;
}

int Animator::GetInteger(std::string_view name) const {
  int i = FindParam(name, AnimatorControllerParameterType::Int);
  return i < 0 ? 0 : params_[i].i;
}

void Animator::SetBool(std::string_view name, bool value) {
  int i = FindParam(name, AnimatorControllerParameterType::Bool);
  if (i >= 0) params_[i].b = value;
}

bool Animator::GetBool(std::string_view name) const {
  int i = FindParam(name, AnimatorControllerParameterType::Bool);
  return i >= 0 && params_[i].b;
}

void Animator::SetTrigger(std::string_view name) {
  int i = FindParam(name, AnimatorControllerParameterType::Trigger);
  if (i >= 0) params_[i].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  int i = FindParam(name, AnimatorControllerParameterType::Trigger);
  if (i >= 0) params_[i].b = false;
}

bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->FindParameter(name) >= 0;
}

// Gives any parameter as a number: an Int is converted and a Bool or Trigger counts as 1 or 0. A
// negative index, meaning no parameter, reads as 0.
float Animator::ParamValue(int index) const {
  if (index < 0) return 0.f;
  switch (controller_->parameters()[index].type) {
    case AnimatorControllerParameterType::Float:
      return params_[index].f;
    case AnimatorControllerParameterType::Int:
      return static_cast<float>(params_[index].i);
    default:
      return params_[index].b ? 1.f : 0.f;
  }
}

// --- layers and states ---------------------------------------------------------------------

std::string Animator::GetLayerName(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return controller_->layers()[layer].name;
}

int Animator::GetLayerIndex(std::string_view name) const {
  return controller_ ? controller_->FindLayer(name) : -1;
}

// The base layer counts as fully weighted whatever the graph's default weight says, and
// SetLayerWeight ignores it for the same reason.
float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0.f;
  return layer == 0 ? 1.f : layers_[layer].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer <= 0 || layer >= layerCount() || !std::isfinite(weight)) return;
  layers_[layer].weight = math::Clamp01(weight);
}

// The time is passed on unwrapped, counted in lengths of the state: 2.25 on a looping state is a
// quarter into its third loop, and a state that does not loop goes past 1 after its end.
AnimatorStateInfo Animator::InfoOf(int layer, int state, float time) const {
  AnimatorStateInfo info;
  const AnimatorState& s = StateOf(layer, state);
  info.fullPath = s.fullPath;
  info.tag = s.tag;
  info.fullPathHash = s.fullPathHash;
  info.shortNameHash = s.shortNameHash;
  info.tagHash = s.tagHash;
  info.normalizedTime = time;
  info.length = s.length;
  info.speed = s.speed;
  info.speedMultiplier = s.speedParameter >= 0 ? ParamValue(s.speedParameter) : 1.f;
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const LayerRun& run = layers_[layer];
  return InfoOf(layer, run.current.state, run.current.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (!IsInTransition(layer)) return {};
  const LayerRun& run = layers_[layer];
  return InfoOf(layer, run.next.state, run.next.time);
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
  AnimatorTransitionInfo info;
  if (!IsInTransition(layer)) return info;
  const LayerRun& run = layers_[layer];
  info.valid = true;
  info.duration = run.transitionDuration;
  info.normalizedTime =
      run.transitionDuration > 0.f ? run.transitionTime / run.transitionDuration : 1.f;
  return info;
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[layer].inTransition;
}

bool Animator::HasState(int layer, std::string_view name) const {
  return controller_ && controller_->FindState(layer, name) >= 0;
}

// Both root motion and pose read the mix from here. With 0.1 s of a 0.4 s fade done,
// transitionWeight is 0.25, so the callers give the current state 0.75 and the next one 0.25.
AnimatorLayerBlend Animator::GetLayerBlend(int layer) const {
  AnimatorLayerBlend b;
  if (layer < 0 || layer >= layerCount()) return b;
  const LayerRun& run = layers_[layer];
  b.current = &StateOf(layer, run.current.state);
  b.currentTime = run.current.time;
  if (run.inTransition) {
    b.next = &StateOf(layer, run.next.state);
    b.nextTime = run.next.time;
    b.transitionWeight = run.transitionDuration > 0.f
                             ? math::Clamp01(run.transitionTime / run.transitionDuration)
                             : 1.f;
  }
  b.layerWeight = GetLayerWeight(layer);
  return b;
}

// A negative layer means the first layer that has the state. Playing the state that already runs
// restarts it at normalizedTime.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  for (int l = 0; l < layerCount(); ++l) {
    if (layer >= 0 && l != layer) continue;
    int s = controller_->FindState(l, state);
    if (s < 0) continue;
    LayerRun& run = layers_[l];
    // Both times start equal, so no exit time counts as passed by the jump itself; the fresh mark
    // lets the first step also fire events lying exactly at the start time.
    run.current = Playing{s, normalizedTime, normalizedTime, true};
    run.inTransition = false;
    return;
  }
  Log::Warning("Animator on '" + (gameObject() ? gameObject()->name : std::string("?")) +
               "': no state '" + std::string(state) + "' to play");
}

void Animator::CrossFade(std::string_view state, float seconds, int layer, float normalizedTime) {
  if (seconds <= 0.f) return Play(state, layer, normalizedTime);
  for (int l = 0; l < layerCount(); ++l) {
    if (layer >= 0 && l != layer) continue;
    int s = controller_->FindState(l, state);
    if (s < 0) continue;
    StartTransition(l, s, seconds, normalizedTime);
    return;
  }
  Log::Warning("Animator on '" + (gameObject() ? gameObject()->name : std::string("?")) +
               "': no state '" + std::string(state) + "' to cross-fade to");
}

// --- state machine -------------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  // Every condition must hold, so an empty list passes and leaves the decision to the exit time
  // alone. Equals and NotEqual compare exactly, which suits Int parameters better than damped
  // floats.
  for (auto& c : t.conditions) {
    const Param& p = params_[c.parameter];
    switch (c.mode) {
      case AnimatorConditionMode::If:
        if (!p.b) return false;
        break;
      case AnimatorConditionMode::IfNot:
        if (p.b) return false;
        break;
      case AnimatorConditionMode::Greater:
        if (!(ParamValue(c.parameter) > c.threshold)) return false;
        break;
      case AnimatorConditionMode::Less:
        if (!(ParamValue(c.parameter) < c.threshold)) return false;
        break;
      case AnimatorConditionMode::Equals:
        if (ParamValue(c.parameter) != c.threshold) return false;
        break;
      case AnimatorConditionMode::NotEqual:
        if (ParamValue(c.parameter) == c.threshold) return false;
        break;
    }
  }
  return true;
}

// Clears the triggers named by the transition that was taken; those of transitions passed over
// stay set. Parameters are shared by all layers and lower layers are evaluated first, so a trigger
// used up by layer 0 is gone for layer 1 in the same update.
void Animator::Consume(const AnimatorTransition& t) {
  for (auto& c : t.conditions)
    if (controller_->parameters()[c.parameter].type == AnimatorControllerParameterType::Trigger)
      params_[c.parameter].b = false;
}

// Times here are seconds for the duration and state lengths for the offset. Only CrossFade can
// interrupt a running fade, since EvaluateTransitions waits for it to end. With 0.3 s of 0.5 s
// done, 0.6 >= 0.5 makes the incoming state the new starting point; with 0.2 s done the old one
// stays.
void Animator::StartTransition(int layer, int destination, float duration, float offset) {
  LayerRun& run = layers_[layer];
  if (run.inTransition) {
    // A new fade interrupts the old one from whichever state showed more.
    if (run.transitionTime * 2.f >= run.transitionDuration) run.current = run.next;
    run.inTransition = false;
  }
  Playing dest{destination, offset, offset, true};
  if (duration <= 0.f) {
    run.current = dest;
    return;
  }
  run.next = dest;
  run.inTransition = true;
  run.transitionTime = 0.f;
  run.transitionDuration = duration;
}

// Takes at most one transition per layer and update. The any-state list goes before the state's
// own, and within a list the first match wins, so the order in the graph is the priority.
void Animator::EvaluateTransitions(int layer) {
  LayerRun& run = layers_[layer];
  if (run.inTransition) return;
  const AnimatorLayer& def = controller_->layers()[layer];
  for (auto& t : def.anyState) {
    // Without this check an any-state transition whose condition stays true would restart its own
    // destination again and again.
    if (t.destination == run.current.state && !t.canTransitionToSelf) continue;
    if (!ConditionsHold(t)) continue;
    Consume(t);
    StartTransition(layer, t.destination, t.duration, t.offset);
    return;
  }
  const AnimatorState& s = def.states[run.current.state];
  for (auto& t : s.transitions) {
    if (t.hasExitTime) {
      const Playing& p = run.current;
      bool reached;
      // In a loop the exit time comes round once per cycle and counts only in the step that
      // crosses it. With exitTime 0.75, going from 1.7 to 1.8 takes the floor from 0 to 1, so it
      // is reached; 1.8 to 1.9 is not. If a condition fails at that moment, or a fade is running,
      // the transition waits for the next loop.
      if (s.loop && t.exitTime < 1.f) {
        reached =
            !p.fresh && std::floor(p.time - t.exitTime) > std::floor(p.previousTime - t.exitTime);
      } else {
        // Once passed, this stays true while the state plays forward, so a condition that becomes
        // true later still lets the transition go. Exit times above 1 work because play time is
        // not clamped at the end.
        reached = p.time >= t.exitTime;
      }
      if (!reached) continue;
    }
    if (!ConditionsHold(t)) continue;
    Consume(t);
    StartTransition(layer, t.destination, t.duration, t.offset);
    return;
  }
}

float Animator::StateSpeed(const AnimatorState& s) const {
  float m = s.speedParameter >= 0 ? ParamValue(s.speedParameter) : 1.f;
  return s.speed * m;
}

// Queues the events passed by one step; Update sends them after all layers have moved. Times are
// in state lengths, and leaving one end of the range out keeps an event on the border of two steps
// from firing twice.
void Animator::CollectEvents(const AnimatorState& s, float from, float to, bool includeFrom) {
  if (s.events.empty() || from == to) return;
  float lo = std::min(from, to), hi = std::max(from, to);
  bool forward = to > from;
  // Events fire in (from, to] going forward, [to, from) going backward; a fresh state also
  // fires those at its start time.
  auto inside = [&](float t) {
    if (t > lo && t < hi) return true;
    if (t == (forward ? hi : lo)) return true;
    return includeFrom && t == from;
  };
  if (!s.loop) {
    for (auto& e : s.events)
      if (inside(e.time)) pendingEvents_.push_back(e);
    return;
  }
  // Each cycle k shifts the events by k. A step from 0.9 to 1.2 covers cycles 0 and 1, so an event
  // at 0.1 is tried at 0.1 and 1.1 and fires once, at 1.1.
  int first = static_cast<int>(std::floor(lo));
  // The limit keeps a huge step from flooding the queue. Eight loops begun in mid-cycle, such as
  // 0.5 to 8.5, touch nine cycles, hence the inclusive end; events in cycles above it are dropped.
  int last = std::min(static_cast<int>(std::floor(hi)), first + kMaxLoopsPerStep);
  for (int k = first; k <= last; ++k)
    for (auto& e : s.events)
      if (inside(static_cast<float>(k) + e.time)) pendingEvents_.push_back(e);
}

void Animator::Advance(const AnimatorState& s, Playing& p, float dt) {
  // Seconds become state lengths: 0.5 s in a 2 s state at speed 1 adds 0.25. A negative speed
  // gives a negative step and plays backwards.
  float step = dt * StateSpeed(s) / s.length;
  p.previousTime = p.time;
  float from = p.time;
  p.time += step;
  CollectEvents(s, from, p.time, p.fresh);
  p.fresh = false;
}

// During a fade both states keep moving, and both can fire events.
void Animator::Advance(int layer, float dt) {
  LayerRun& run = layers_[layer];
  Advance(StateOf(layer, run.current.state), run.current, dt);
  if (!run.inTransition) return;
  Advance(StateOf(layer, run.next.state), run.next, dt);
  // The fade's progress ignores direction and the states' own speeds, so it also completes while
  // the animator plays backwards.
  run.transitionTime += std::fabs(dt);
  // The small tolerance absorbs rounding in the summed steps, which could otherwise hold the fade
  // for one more frame. The new state carries on from the time it reached while fading in.
  if (run.transitionTime >= run.transitionDuration - 1e-5f) {
    run.current = run.next;
    run.inTransition = false;
  }
}

// --- root motion, IK, pose -----------------------------------------------------------------

Vector2 Animator::BlendInput(const BlendSpace& space) const {
  // An axis without a parameter stays 0, so a one-dimensional space uses just the first component.
  Vector2 in(0.f);
  for (std::size_t i = 0; i < space.parameters.size() && i < 2; ++i)
    in[static_cast<int>(i)] = ParamValue(space.parameters[i]);
  return in;
}

// Works out the movement of this step from the base layer alone. Speeds of 2 and 4 in a fade at
// 0.25 give 2 * 0.75 + 4 * 0.25 = 2.5, and a step of 0.02 s then moves 0.05. The step is already
// scaled by the animator's speed, so that speed shows in the deltas but not in velocity_.
void Animator::ComputeRootMotion(float dt) {
  deltaPosition_ = Vector3(0.f);
  deltaRotation_ = Quaternion(1, 0, 0, 0);
  velocity_ = Vector3(0.f);
  if (layers_.empty() || dt == 0.f) return;
  AnimatorLayerBlend blend = GetLayerBlend(0);
  Vector3 local(0.f);
  float turn = 0.f;
  auto add = [&](const AnimatorState* s, float weight) {
    if (!s || weight <= 0.f || s->rootMotion.empty()) return;
    s->rootMotion.space.Weights(BlendInput(s->rootMotion.space), weights_);
    // The state's speed scales its travel too, keeping the movement in step with a clip played
    // faster, slower or backwards.
    float k = weight * StateSpeed(*s);
    for (std::size_t i = 0; i < weights_.size(); ++i) {
      local += s->rootMotion.velocity[i] * (weights_[i] * k);
      turn += s->rootMotion.turn[i] * (weights_[i] * k);
    }
  };
  add(blend.current, 1.f - blend.transitionWeight);
  add(blend.next, blend.transitionWeight);
  Quaternion facing = gameObject() ? gameObject()->transform().rotation() : Quaternion(1, 0, 0, 0);
  // The graph gives motion in the object's own axes; turning it by the current facing makes
  // velocity_ and deltaPosition_ world values.
  velocity_ = facing * local;
  deltaPosition_ = velocity_ * dt;
  deltaRotation_ = math::AngleAxis(turn * dt, math::Up);
}

void Animator::DeliverRootMotion() {
  GameObject* go = gameObject();
  if (!go) return;
  // The list is taken before any callback runs, since a callback may add, remove or disable
  // behaviours. Each entry is checked again just before its call.
  behaviours_.clear();
  for (auto* b : go->GetComponents<Behaviour>())
    if (b->isActiveAndEnabled()) behaviours_.emplace_back(b);
  // A behaviour with an OnAnimatorMove of its own takes the motion over; without one the
  // animator applies it.
  bool takenOver = false;
  // RunAnimatorMove stands first in the expression so that every behaviour is called; with
  // takenOver in front, the first one to answer would silence the rest.
  for (std::size_t i = 0; i < behaviours_.size(); ++i)
    if (Behaviour* b = behaviours_[i].get(); b && b->isActiveAndEnabled())
      takenOver = b->RunAnimatorMove() || takenOver;
  if (takenOver || !applyRootMotion) return;
  Transform& t = go->transform();
  if (deltaPosition_ != Vector3(0.f)) t.SetPosition(t.position() + deltaPosition_);
  // Multiplying on the right turns the object about its own up axis, even when it is tilted.
  if (deltaRotation_ != Quaternion(1, 0, 0, 0)) t.SetRotation(t.rotation() * deltaRotation_);
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
  ik_[Goal(goal)].position = position;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  ik_[Goal(goal)].positionWeight = math::Clamp01(weight);
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
  ik_[Goal(goal)].rotation = rotation;
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  ik_[Goal(goal)].rotationWeight = math::Clamp01(weight);
}
void Animator::SetLookAtPosition(const Vector3& position) {
  lookAt_.position = position;
}
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
  lookAt_.weight = math::Clamp01(weight);
  lookAt_.bodyWeight = math::Clamp01(bodyWeight);
  lookAt_.headWeight = math::Clamp01(headWeight);
  lookAt_.eyesWeight = math::Clamp01(eyesWeight);
  lookAt_.clampWeight = math::Clamp01(clampWeight);
}

// Calls OnAnimatorIK once for each layer marked for it. Weights set outside these callbacks are
// cleared here before they count, whereas positions and rotations keep their last values.
void Animator::RunIK() {
  // Goals live for one update: a pass that stops setting them releases the limbs.
  for (auto& g : ik_) g.positionWeight = g.rotationWeight = 0.f;
  lookAt_.weight = 0.f;
  GameObject* go = gameObject();
  if (!go) return;
  std::uint64_t generation = generation_;
  for (int layer = 0; layer < layerCount(); ++layer) {
    if (!controller_->layers()[layer].ikPass) continue;
    // Collected anew for each layer, because the callbacks of the layer before may have changed
    // the object's behaviours.
    behaviours_.clear();
    for (auto* b : go->GetComponents<Behaviour>())
      if (b->isActiveAndEnabled()) behaviours_.emplace_back(b);
    ikLayer_ = layer;
    for (auto& ref : behaviours_)
      if (Behaviour* b = ref.get(); b && b->isActiveAndEnabled()) b->OnAnimatorIK(layer);
    ikLayer_ = -1;
    // Checked before the loop goes on, as the next round reads the controller, which a callback
    // may have replaced or removed.
    if (!StillCurrent(generation)) return;
  }
}

// Blends the limbs layer by layer, from the base upwards. A sample's weight is its share in the
// blend space times the state's share in the fade, so 0.5 in the space at a quarter of the fade
// counts 0.125.
void Animator::EvaluatePose() {
  pose_.Clear();
  for (int layer = 0; layer < layerCount(); ++layer) {
    AnimatorLayerBlend blend = GetLayerBlend(layer);
    poseSamples_.clear();
    auto add = [&](const AnimatorState* s, float t, float weight) {
      if (!s || weight <= 0.f || s->pose.empty()) return;
      // Pose cycles take a time from 0 to 1. Looping wraps 2.3 to 0.3 and, when playing backwards,
      // -0.25 to 0.75; other states hold their first or last pose outside the range.
      float cycle = s->loop ? t - std::floor(t) : math::Clamp01(t);
      s->pose.space.Weights(BlendInput(s->pose.space), weights_);
      for (std::size_t i = 0; i < weights_.size(); ++i)
        if (weights_[i] > 0.f)
          poseSamples_.push_back(
              {&controller_->poses()[s->pose.poses[i]], cycle, weights_[i] * weight});
    };
    add(blend.current, blend.currentTime, 1.f - blend.transitionWeight);
    add(blend.next, blend.nextTime, blend.transitionWeight);
    pose_.AddLayer(poseSamples_, blend.layerWeight);
  }
  // With writeLimbs off the blend is still worked out and kept in pose_, but the object's limbs
  // are left alone.
  if (writeLimbs && gameObject()) pose_.WriteTo(*gameObject());
}

// Tells an update whether it may go on after game code has run: the graph was not rebound, still
// exists, and the animator is enabled on an active object.
bool Animator::StillCurrent(std::uint64_t generation) const {
  return generation == generation_ && controller_ && isActiveAndEnabled();
}

void Animator::Update(float dt) {
  // A NaN or infinite step would be added to the play times and spoil them for good, so such a
  // frame is skipped.
  if (!controller_ || !std::isfinite(dt)) return;
  bool culled = !isVisible && cullingMode != AnimatorCullingMode::AlwaysAnimate;
  if (culled && cullingMode == AnimatorCullingMode::CullCompletely) return;
  const std::uint64_t generation = generation_;
  const float scaled = dt * speed;

  pendingEvents_.clear();
  for (int layer = 0; layer < layerCount(); ++layer) {
    Advance(layer, scaled);
    // The motion of this step belongs to what played in it, before any new transition.
    if (layer == 0) ComputeRootMotion(scaled);
    EvaluateTransitions(layer);
  }

  // Handlers may swap the graph, disable the animator or deactivate the object.
  if (GameObject* go = gameObject()) {
    // The queue is moved into a local list so that handlers cannot disturb the loop over it.
    // Transitions were chosen before this point, so a trigger set in a handler takes effect in the
    // next update.
    auto events = std::move(pendingEvents_);
    pendingEvents_.clear();
    for (auto& e : events) {
      if (!anim_detail::DispatchAnimationEvent(*go, e)) {
        std::string key = "event:" + e.functionName;
        if (warned_.insert(key).second)
          Log::Warning("Animator on '" + go->name + "': clip event '" + e.functionName + "' of '" +
                       e.source + "' has no receiver");
      }
      // Stopping here drops the remaining events and this step's root motion, as both belong to
      // the graph or states that were just replaced or switched off.
      if (!StillCurrent(generation)) return;
    }
  }
  DeliverRootMotion();
  // An unseen animator set to CullUpdateTransforms stops here: it has moved and fired its events,
  // and keeps the pose of its last visible update.
  if (!StillCurrent(generation) || culled) return;
  RunIK();
  if (!StillCurrent(generation)) return;
  EvaluatePose();
}

}  // namespace mc
