#pragma once
// Tweens and callbacks played one after another or side by side, as one tween.
//
//   Sequence::Create(*this)
//       .Append(Tween::MoveTo(cam, shotA, 2.f))
//       .Join(Tween::RotateTo(cam, lookA, 2.f))   // at the same time as the move
//       .AppendInterval(0.5f)
//       .AppendCallback([this] { ShowTitle(); })
//       .Append(Tween::FadeTo(*overlay, 0.f, 1.f));
//
// Set a tween up before adding it: its delay and loops fix its place in the sequence, and it
// plays only as part of it. A step whose target is destroyed is skipped; the others keep time.
// The sequence is linked to `owner` (destroyed: killed; inactive: waits). Its own ease is not
// used: steps carry their own.
#include <functional>

#include "engine/motion/Tween.h"

namespace mc {

class Sequence : public Tween {
 public:
  Sequence() = default;
  static Sequence Create(Object& owner);

  // After everything added so far.
  Sequence& Append(const Tween& tween);
  // At the same time as the step appended last.
  Sequence& Join(const Tween& tween);
  // At `seconds` from the start of the sequence.
  Sequence& Insert(float seconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float seconds, std::function<void()> fn);

 private:
  explicit Sequence(Tween t) : Tween(std::move(t)) {}
  // False (with a warning) when `tween` cannot go in.
  bool Adopt(const Tween& tween);
};

}  // namespace mc
