/*
 * Keeps two lists, movers by raw pointer and tween nodes by shared pointer, and steps both once
 * per BeginFrame, movers first. Each walk fixes its count on entry, so whatever callbacks append
 * waits for the next frame. Entries that drop out during a walk stay in place as nulls or flagged
 * nodes and are erased after it, which keeps the walk's indices valid.
 */
#include "engine/motion/MotionSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/motion/PathMover.h"
#include "engine/motion/detail/TweenNode.h"

namespace mc {

MotionSystem::~MotionSystem() {
  if (World::exists()) World::current().RemoveSystem(this);
  // Clearing the back pointer stops a mover that outlives the system from calling RemoveMover on
  // it later.
  for (PathMover* m : movers_)
    if (m) m->system_ = nullptr;
}

void MotionSystem::AddMover(PathMover* mover) {
  movers_.push_back(mover);
}

void MotionSystem::RemoveMover(PathMover* mover) {
  auto it = std::find(movers_.begin(), movers_.end(), mover);
  if (it == movers_.end()) return;
  if (walking_)
    *it = nullptr, holes_ = true;
  else
    movers_.erase(it);
}

void MotionSystem::AddTween(std::shared_ptr<motion_detail::TweenNode> node) {
  tweens_.push_back(std::move(node));
}

void MotionSystem::BeginFrame() {
  MoveMovers();
  PlayTweens();
}

void MotionSystem::MoveMovers() {
  walking_ = true;
  // Movers enabled by a handler during the walk start next frame.
  const std::size_t n = movers_.size();
  for (std::size_t i = 0; i < n; ++i) {
    PathMover* m = movers_[i];
    if (!m || !m->isActiveAndEnabled()) continue;
    m->Advance(m->timeMode == TimeMode::Unscaled ? Time::unscaledDeltaTime : Time::deltaTime);
  }
  walking_ = false;
  if (holes_) std::erase(movers_, nullptr), holes_ = false;
}

void MotionSystem::PlayTweens() {
  // Tweens made by callbacks during the walk are appended and wait for the next frame.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A copy: a callback may add tweens and move the list.
    std::shared_ptr<motion_detail::TweenNode> t = tweens_[i];
    if (t->killed || t->nested || t->completed) continue;
    // Marking the node killed is enough here, because the erase after the loop drops it.
    if (t->Gone()) {
      t->killed = true;
      continue;
    }
    if (t->paused || t->createdFrame == Time::frameCount) continue;
    if (t->pauseWhileInactive && t->linkObject && !t->linkObject->activeInHierarchy()) continue;
    const float dt = t->timeMode == TimeMode::Unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
    t->GoTo(t->position + dt);
  }
  // Adopt sets `nested` when a sequence takes a tween, and the sequence's item then keeps the
  // node, so this list can let go of it.
  std::erase_if(tweens_, [](const auto& t) { return t->killed || t->nested || t->completed; });
}

std::size_t MotionSystem::moverCount() const {
  return static_cast<std::size_t>(std::count_if(movers_.begin(), movers_.end(),
                                                [](const PathMover* m) { return m != nullptr; }));
}

// Finished nodes can sit in the list until the next erase, so the flags are tested instead of
// taking the size.
std::size_t MotionSystem::tweenCount() const {
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
    return !t->killed && !t->nested && !t->completed;
  }));
}

}  // namespace mc
