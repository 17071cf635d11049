#pragma once
// Tweens: a value of an object changed smoothly over a time, with an easing curve, a delay,
// loops, callbacks, in game or real time. The MotionSystem runs them at the start of each
// frame; a tween made in a frame first moves in the next one, as a timed wait started then
// first counts, so a 1 s tween is done when a 1 s wait started with it ends.
//
//   Tween::FadeTo(*blackImage, 1.f, 0.5f)
//       .SetEase(Ease::InOutSine)
//       .SetUpdate(TimeMode::Unscaled)
//       .SetLink(*this)  // its callback belongs to this behaviour
//       .OnComplete([this] { ResetRobot(); });
//
// A tween starts from the value its target has when it starts (after its delay). It is linked
// to its target: destroyed, the tween is dropped without touching it or calling back; inactive
// in the hierarchy, the tween waits and goes on when the object is shown again (a fade on a
// hidden panel does not finish unseen). SetLink ties its life and its pauses to another object
// as well, such as the behaviour whose callbacks it runs; a destroyed target still stops it.
// Tweens of values and sequences always name an owner.
#include <functional>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/motion/Ease.h"
#include "engine/motion/TimeMode.h"
#include "engine/motion/TweenLoop.h"

namespace mc {

class Image;
class Object;
class Text;
class Transform;

namespace motion_detail {
struct TweenNode;
}

class Tween {
 public:
  // An empty handle: every call on it does nothing.
  Tween() = default;

  // World position, local position, world rotation (the short way round), local scale.
  static Tween MoveTo(Transform& transform, const Vector3& to, float duration);
  static Tween LocalMoveTo(Transform& transform, const Vector3& to, float duration);
  static Tween RotateTo(Transform& transform, const Quaternion& to, float duration);
  // Turns the local rotation on by these Euler angles; whole turns count (a wheel's 360).
  static Tween RotateBy(Transform& transform, const Vector3& eulerDegrees, float duration);
  static Tween ScaleTo(Transform& transform, const Vector3& to, float duration);
  // Colour, or alpha alone, of a UI image or text.
  static Tween ColorTo(Image& image, const Color& to, float duration);
  static Tween FadeTo(Image& image, float alpha, float duration);
  static Tween ColorTo(Text& text, const Color& to, float duration);
  static Tween FadeTo(Text& text, float alpha, float duration);
  // Any float, handed to `onValue` every frame; linked to `owner`.
  static Tween Value(Object& owner, float from, float to, float duration,
                     std::function<void(float)> onValue);

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // `loops` plays in all (-1: until killed); Yoyo plays every other one backwards.
  Tween& SetLoops(int loops, TweenLoop type = TweenLoop::Restart);
  Tween& SetUpdate(TimeMode mode);
  // Drops the tween when `owner` goes, and holds it while `owner`'s object is inactive (in
  // place of the target's object).
  Tween& SetLink(Object& owner);
  // Off: goes on while its linked object is inactive.
  Tween& SetPauseWhileInactive(bool pause);

  // At the start (after the delay), every frame it changes the target, at the end of each
  // loop, and once at the very end.
  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnStepComplete(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);

  void Pause();
  void Play();
  // Stops it where it is; with `complete`, jumps to the end first (its callbacks run).
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

  // Not yet finished, killed or dropped.
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  // Seconds played of its own time (delay and loops included), and its full length.
  float Elapsed() const;
  float Duration() const;

  explicit operator bool() const { return node_ != nullptr; }

 protected:
  friend class Sequence;
  explicit Tween(std::shared_ptr<motion_detail::TweenNode> node);
  // Hands a new node to the world's MotionSystem.
  static Tween Launch(std::shared_ptr<motion_detail::TweenNode> node);

  std::shared_ptr<motion_detail::TweenNode> node_;
};

}  // namespace mc
