/*
 * Builds tween nodes from closures and hands them to the world's MotionSystem; the Tween returned
 * is a handle that shares the node. A factory picks a getter, a setter and a blend, and the helper
 * templates wrap them into `capture`, which stores the start value, and `apply`, which writes the
 * blend of start and goal. The two closures share the start value through a shared_ptr, so
 * `capture` has to run before `apply`; TweenNode::GoTo keeps that order. Setters write straight
 * into the shared node, so copies of a handle see the change too.
 */
#include "engine/motion/Tween.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/motion/MotionSystem.h"
#include "engine/motion/detail/TweenNode.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace mc {

using motion_detail::TweenNode;

namespace {

// Null when `o` is neither a game object nor a component; such an owner can still be a link, but
// there is no object whose inactivity could hold the tween.
GameObject* ObjectOf(Object& o) {
  if (auto* go = dynamic_cast<GameObject*>(&o)) return go;
  if (auto* c = dynamic_cast<Component*>(&o)) return c->gameObject();
  return nullptr;
}

// Replaces the owner and its object together, so the two always belong to the same link. `hasLink`
// is needed because a Ref reads as empty both when its object was destroyed and when it was never
// set.
void Link(TweenNode& node, Object& owner) {
  node.link = Ref<Object>(&owner);
  node.linkObject = Ref<GameObject>(ObjectOf(owner));
  node.hasLink = true;
}

// A negative duration becomes 0, which Render plays as a jump to the end value. The target is also
// the first link; SetLink may replace that link, but `target` stays, so Gone still notices its
// destruction.
std::shared_ptr<TweenNode> NodeFor(Object& target, float duration) {
  auto node = std::make_shared<TweenNode>();
  node->duration = std::max(0.f, duration);
  node->target = Ref<Object>(&target);
  node->hasTarget = true;
  Link(*node, target);
  return node;
}

// Left unclamped so that back and elastic curves can overshoot: from 0 to 10 at t = 1.1 gives 11.
Vector3 Mix(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * t;
}

Color Mix(const Color& a, const Color& b, float t) {
  auto channel = [t](float x, float y) { return std::clamp(x + (y - x) * t, 0.f, 1.f); };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

// A tween of one property of a game object's transform, read at the start, written after.
template <class V, class Get, class Set, class Blend>
std::shared_ptr<TweenNode> TransformTween(Transform& transform, V to, float duration, Get get,
                                          Set set, Blend blend) {
  using Start = std::decay_t<decltype(get(transform))>;
  GameObject* go = transform.gameObject();
  auto node = NodeFor(*go, duration);
  // Start is the getter's own type, not V: RotateBy keeps a quaternion here while `to` holds
  // angles.
  auto start = std::make_shared<Start>();
  Ref<GameObject> ref(go);
  node->capture = [ref, start, get] {
    if (ref) *start = get(ref->transform());
  };
  node->apply = [ref, start, to, set, blend](float e) {
    if (ref) set(ref->transform(), blend(*start, to, e));
  };
  return node;
}

template <class Widget>
std::shared_ptr<TweenNode> ColorTween(Widget& widget, Color to, float duration, bool alphaOnly) {
  auto node = NodeFor(widget, duration);
  auto start = std::make_shared<Color>();
  Ref<Widget> ref(&widget);
  node->capture = [ref, start] {
    if (ref) *start = ref->color;
  };
  node->apply = [ref, start, to, alphaOnly](float e) {
    if (!ref) return;
    Color end = to;
    // Red, green and blue come from the captured start, so a fade writes them back at each step,
    // over any colour set meanwhile.
    if (alphaOnly) end = {start->r, start->g, start->b, to.a};
    ref->color = Mix(*start, end, e);
  };
  return node;
}

}  // namespace

Tween::Tween(std::shared_ptr<TweenNode> node) : node_(std::move(node)) {}

Tween Tween::Launch(std::shared_ptr<TweenNode> node) {
  node->createdFrame = Time::frameCount;
  MotionSystem* system = World::exists() ? World::current().FindSystem<MotionSystem>() : nullptr;
  if (system)
    system->AddTween(node);
  else
    Log::Warning("a tween was made with no MotionSystem in this world, so it does not run");
  // Without a system the handle still has its node: setters and Complete work on it, but no system
  // advances it.
  return Tween(std::move(node));
}

Tween Tween::MoveTo(Transform& transform, const Vector3& to, float duration) {
  return Launch(TransformTween(
      transform, to, duration, [](Transform& t) { return t.position(); },
      [](Transform& t, const Vector3& v) { t.SetPosition(v); },
      [](const Vector3& a, const Vector3& b, float e) { return Mix(a, b, e); }));
}

Tween Tween::LocalMoveTo(Transform& transform, const Vector3& to, float duration) {
  return Launch(TransformTween(
      transform, to, duration, [](Transform& t) { return t.localPosition(); },
      [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); },
      [](const Vector3& a, const Vector3& b, float e) { return Mix(a, b, e); }));
}

Tween Tween::RotateTo(Transform& transform, const Quaternion& to, float duration) {
  // glm's slerp takes the short way and carries on past the ends for back and elastic curves.
  return Launch(TransformTween(
      transform, to, duration, [](Transform& t) { return t.rotation(); },
      [](Transform& t, const Quaternion& q) { t.SetRotation(glm::normalize(q)); },
      [](const Quaternion& a, const Quaternion& b, float e) { return glm::slerp(a, b, e); }));
}

// Scales the angles first and then builds the quaternion, because a quaternion of 360 degrees is
// the same orientation as none: at e = 0.5 a 360 becomes a half turn, where a slerp would stand
// still. Multiplying on the right turns the object about its own axes.
Tween Tween::RotateBy(Transform& transform, const Vector3& eulerDegrees, float duration) {
  return Launch(TransformTween(
      transform, eulerDegrees, duration, [](Transform& t) { return t.localRotation(); },
      [](Transform& t, const Quaternion& q) { t.SetLocalRotation(q); },
      [](const Quaternion& start, const Vector3& by, float e) {
        return glm::normalize(start * math::Euler(by * e));
      }));
}

Tween Tween::ScaleTo(Transform& transform, const Vector3& to, float duration) {
  return Launch(TransformTween(
      transform, to, duration, [](Transform& t) { return t.localScale(); },
      [](Transform& t, const Vector3& v) { t.SetLocalScale(v); },
      [](const Vector3& a, const Vector3& b, float e) { return Mix(a, b, e); }));
}

Tween Tween::ColorTo(Image& image, const Color& to, float duration) {
  return Launch(ColorTween(image, to, duration, false));
}

// The black is never shown: with `alphaOnly` set, just the alpha of this colour is read.
Tween Tween::FadeTo(Image& image, float alpha, float duration) {
  return Launch(ColorTween(image, {0.f, 0.f, 0.f, alpha}, duration, true));
}

Tween Tween::ColorTo(Text& text, const Color& to, float duration) {
  return Launch(ColorTween(text, to, duration, false));
}

Tween Tween::FadeTo(Text& text, float alpha, float duration) {
  return Launch(ColorTween(text, {0.f, 0.f, 0.f, alpha}, duration, true));
}

// `from` is fixed at the call, so there is no `capture`. With no target either, Gone depends on
// the owner alone.
Tween Tween::Value(Object& owner, float from, float to, float duration,
                   std::function<void(float)> onValue) {
  auto node = std::make_shared<TweenNode>();
  node->duration = std::max(0.f, duration);
  Link(*node, owner);
  node->apply = [from, to, onValue = std::move(onValue)](float e) {
    if (onValue) onValue(from + (to - from) * e);
  };
  return Launch(std::move(node));
}

Tween& Tween::SetEase(Ease ease) {
  if (node_) node_->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (node_) node_->delay = std::max(0.f, seconds);
  return *this;
}

// Any negative count is stored as -1 and 0 becomes 1: -5 gives -1, 0 gives 1, 3 stays 3.
Tween& Tween::SetLoops(int loops, TweenLoop type) {
  if (node_) {
    node_->loops = loops < 0 ? -1 : std::max(1, loops);
    node_->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(TimeMode mode) {
  if (node_) node_->timeMode = mode;
  return *this;
}

Tween& Tween::SetLink(Object& owner) {
  if (node_) Link(*node_, owner);
  return *this;
}

Tween& Tween::SetPauseWhileInactive(bool pause) {
  if (node_) node_->pauseWhileInactive = pause;
  return *this;
}

// Holds one function, so a second call replaces the first; set after the tween has started, it is
// not run.
Tween& Tween::OnStart(std::function<void()> fn) {
  if (node_) node_->onStart = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (node_) node_->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (node_) node_->onStepComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (node_) node_->onComplete = std::move(fn);
  return *this;
}

// Sets a flag that GoTo does not read, so Complete still takes a paused tween to its end.
void Tween::Pause() {
  if (node_) node_->paused = true;
}

void Tween::Play() {
  if (node_) node_->paused = false;
}

// The jump comes before `killed` is set, since GoTo returns at once on a killed node. If the
// target or link is already destroyed, the jump only marks the node completed.
void Tween::Kill(bool complete) {
  if (!node_ || node_->killed) return;
  // An endless tween has no end to jump to.
  if (complete && node_->loops >= 0 && !node_->completed) node_->GoTo(node_->Total());
  node_->killed = true;
}

bool Tween::IsActive() const {
  return node_ && !node_->killed && !node_->completed && !node_->Gone();
}

bool Tween::IsPlaying() const {
  return IsActive() && !node_->paused;
}

// Turns false once the target or link is destroyed, even for a tween that had finished.
bool Tween::IsComplete() const {
  return node_ && node_->completed && !node_->Gone();
}

float Tween::Elapsed() const {
  return node_ ? static_cast<float>(node_->position) : 0.f;
}

float Tween::Duration() const {
  return node_ ? static_cast<float>(node_->Total()) : 0.f;
}

}  // namespace mc
