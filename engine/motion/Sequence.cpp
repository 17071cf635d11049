/*
 * Builds a timeline on a TweenNode by placing child tweens and callbacks at times in seconds.
 * `cursor` is where the next Append goes, and `lastAt` is the start of the tween placed last,
 * where Join goes. Items are accepted only until the node has started, and each tween first passes
 * through Adopt, which marks it nested so that MotionSystem no longer steps it.
 */
#include "engine/motion/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/motion/detail/TweenNode.h"

namespace mc {

using motion_detail::TweenNode;

Sequence Sequence::Create(Object& owner) {
  auto node = std::make_shared<TweenNode>();
  node->isSequence = true;
  Tween t(node);
  t.SetLink(owner);
  return Sequence(Launch(std::move(node)));
}

bool Sequence::Adopt(const Tween& tween) {
  if (!node_ || !tween.node_) return false;
  TweenNode& child = *tween.node_;
  const char* problem = nullptr;
  if (node_->started)
    problem = "the sequence has already started";
  else if (tween.node_ == node_)
    problem = "a sequence cannot hold itself";
  else if (child.nested)
    problem = "the tween is already in a sequence";
  else if (child.started || child.killed)
    problem = "the tween has already played";
  if (problem) {
    Log::Warning(std::string("a tween was not added to a sequence: ") + problem);
    return false;
  }
  // Callers add the child's Total to the timeline after this, so an endless child must be cut to
  // one round first.
  if (child.loops < 0) {
    Log::Warning("an endless tween in a sequence plays once");
    child.loops = 1;
  }
  child.nested = true;
  return true;
}

// Appending tweens of 2 s and 1 s puts them at 0 and 2 and leaves the cursor at 3.
Sequence& Sequence::Append(const Tween& tween) {
  if (!Adopt(tween)) return *this;
  const double at = node_->cursor;
  node_->lastAt = at;
  node_->cursor = at + tween.node_->Total();
  node_->AddItem({at, tween.node_, {}});
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (!Adopt(tween)) return *this;
  const double at = node_->lastAt;
  // Joining a 4 s tween to one that runs from 2 to 3 starts it at 2 and moves the cursor to 6; a
  // shorter one leaves the cursor alone.
  node_->cursor = std::max(node_->cursor, at + tween.node_->Total());
  node_->AddItem({at, tween.node_, {}});
  return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
  if (!Adopt(tween)) return *this;
  const double at = std::max(0.f, seconds);
  node_->lastAt = at;
  node_->cursor = std::max(node_->cursor, at + tween.node_->Total());
  node_->AddItem({at, tween.node_, {}});
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (!node_ || node_->started) return *this;
  node_->cursor += std::max(0.f, seconds);
  // An interval adds no item, so the length is raised here for a wait at the end to count.
  node_->length = std::max(node_->length, node_->cursor);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (!node_ || node_->started || !fn) return *this;
  // Neither `cursor` nor `lastAt` moves, so a Join after a callback still lines up with the last
  // tween.
  node_->AddItem({node_->cursor, nullptr, std::move(fn)});
  return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
  if (!node_ || node_->started || !fn) return *this;
  node_->AddItem({std::max(0.f, seconds), nullptr, std::move(fn)});
  return *this;
}

}  // namespace mc
