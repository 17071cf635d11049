/*
 * Runs coroutines and delayed calls for their owners, moved on by Tick. Start runs a sequence at
 * once up to its first wait; Tick then resumes those whose wait is over, and after them makes the
 * scheduled calls that are due. Stopping marks an entry but leaves it in its list, and Tick erases
 * marked entries after each walk, so code called from a walk may start or stop others. A sequence
 * that ends resumes the parent waiting for it.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace mc {

namespace {
// Waits compare against frame-start time; this absorbs the rounding of summed frame times so
// that 120 frames of 1/60 s count as 2 s.
constexpr double kTimeSlack = 1e-6;
}  // namespace

RoutineState::~RoutineState() {
  if (handle) handle.destroy();
}

RoutineScheduler::~RoutineScheduler() {
  Clear();
}

std::shared_ptr<RoutineState> RoutineScheduler::Adopt(Behaviour* owner, RoutineId id,
                                                      Routine routine) {
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.Release();
  state->owner = owner;
  state->id = id;
  if (!state->handle) {
    state->done = true;
    return state;
  }
  state->handle.promise().state = state.get();
  routines_.push_back(state);
  return state;
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, RoutineId id, Routine routine) {
  auto state = Adopt(owner, id, std::move(routine));
  if (!state->done) Resume(state);
  return RoutineHandle(state);
}

// Returns false when the child is already over after its first run, so there is nothing to wait
// for. The child takes the parent's owner and id, so a stop by name or StopAll reaches both.
bool RoutineScheduler::StartChild(RoutineState* parent, Routine child) {
  std::shared_ptr<RoutineState> parentPtr;
  for (auto& r : routines_)
    if (r.get() == parent) parentPtr = r;
  auto state = Adopt(parent->owner, parent->id, std::move(child));
  if (state->done) return false;
  state->parent = parentPtr;
  Resume(state);
  if (state->done || state->cancelled) {
    state->parent.reset();
    return false;
  }
  return true;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
  if (state->done || state->cancelled) return;
  // Cleared before the resume; clearing it afterwards would wipe out the wait the sequence has
  // just set.
  state->wait = RoutineWait{};
  state->running = true;
  state->handle.resume();
  state->running = false;
  // An exception ends only this sequence: it is logged, and a waiting parent goes on as after a
  // normal end.
  if (auto err = state->handle.promise().error) {
    state->handle.promise().error = nullptr;
    try {
      std::rethrow_exception(err);
    } catch (const std::exception& e) {
      Log::Error("timed sequence '" + std::string(state->id.name()) +
                 "' stopped by an error: " + e.what());
    } catch (...) {
      Log::Error("timed sequence '" + std::string(state->id.name()) +
                 "' stopped by an unknown error");
    }
    state->done = true;
  }
  if (state->handle.done()) state->done = true;
  if (state->done || state->cancelled) {
    // Free the frame now; it may hold captures that refer to objects about to go away.
    state->handle.destroy();
    state->handle = {};
    if (auto parent = state->parent.lock()) {
      state->parent.reset();
      // The parent goes on at once rather than at the next Tick; for a cancelled one Resume does
      // nothing.
      if (parent->wait.kind == RoutineWait::Kind::Child) Resume(parent);
    }
  }
}

void RoutineScheduler::Cancel(RoutineState& state) {
  if (state.done || state.cancelled) return;
  state.cancelled = true;
  state.owner = nullptr;
  // A sequence that stops itself is freed once it suspends (see Resume).
  if (!state.running && state.handle) {
    state.handle.destroy();
    state.handle = {};
  }
}

void RoutineScheduler::Stop(Behaviour* owner, RoutineId id) {
  if (!id.named()) return;  // sequences started without a name are stopped by their handle
  for (auto& r : routines_)
    if (r->owner == owner && r->id == id) Cancel(*r);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (auto s = handle.state().lock()) Cancel(*s);
}

void RoutineScheduler::StopAll(Behaviour* owner) {
  for (auto& r : routines_)
    if (r->owner == owner) Cancel(*r);
}

void RoutineScheduler::Invoke(Behaviour* owner, std::string name, float delay, float repeat,
                              std::function<void()> fn) {
  // The current frame is stored, so even a zero delay waits for a later frame. A negative repeat
  // means a single call.
  scheduled_.push_back(Scheduled{Ref<Behaviour>(owner), std::move(name), Time::time + delay,
                                 Time::frameCount, repeat, std::move(fn), false});
}

void RoutineScheduler::CancelInvoke(Behaviour* owner, std::string_view name) {
  for (auto& s : scheduled_)
    if (s.owner.get() == owner && s.name == name) s.cancelled = true;
}

void RoutineScheduler::CancelAllInvokes(Behaviour* owner) {
  for (auto& s : scheduled_)
    if (s.owner.get() == owner) s.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Behaviour* owner, std::string_view name) const {
  for (auto& s : scheduled_)
    if (!s.cancelled && s.owner.get() == owner && s.name == name) return true;
  return false;
}

bool RoutineScheduler::WaitIsOver(const RoutineState& s) const {
  const auto& w = s.wait;
  if (Time::frameCount <= w.frame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::Seconds:
      // With until at 2.0, a summed time of 1.9999995 already counts.
      return Time::time + kTimeSlack >= w.until;
    case RoutineWait::Kind::SecondsRealtime:
      return Time::unscaledTime + kTimeSlack >= w.until;
    case RoutineWait::Kind::Until:
      return w.predicate && w.predicate();
    case RoutineWait::Kind::Child:
      // The child's end wakes the parent through Resume, not through this check.
      return false;
  }
  return false;
}

void RoutineScheduler::Tick() {
  // The count is fixed first, so sequences started during the walk wait for the next Tick; the
  // second bound covers a list emptied meanwhile.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
    // A copy of the pointer, since a resumed sequence may grow or clear the list.
    auto state = routines_[i];
    if (state->done || state->cancelled || state->running) continue;
    if (WaitIsOver(*state)) Resume(state);
  }
  std::erase_if(routines_, [](const auto& r) { return r->done || r->cancelled; });

  const std::size_t m = scheduled_.size();
  for (std::size_t i = 0; i < m && i < scheduled_.size(); ++i) {
    auto& s = scheduled_[i];
    if (s.cancelled) continue;
    if (!s.owner) {
      s.cancelled = true;
      continue;
    }
    if (Time::frameCount <= s.frame || Time::time + kTimeSlack < s.due) continue;
    auto fn = s.fn;  // the call may schedule more and move this entry
    if (scheduled_[i].repeat >= 0.f) {
      // Counted from the due time, not from now, so the rhythm does not drift. With due 2.0,
      // repeat 0.5 and a jump to time 3.2, the calls for 2.0, 2.5 and 3.0 are made one per frame.
      scheduled_[i].due += std::max(scheduled_[i].repeat, 1e-4f);
      scheduled_[i].frame = Time::frameCount;
    } else {
      scheduled_[i].cancelled = true;
    }
    fn();
  }
  std::erase_if(scheduled_, [](const auto& s) { return s.cancelled; });
}

void RoutineScheduler::Clear() {
  // Cancelled before the list is emptied, so a state still held elsewhere, as by Tick, reads as
  // stopped.
  for (auto& r : routines_) Cancel(*r);
  routines_.clear();
  scheduled_.clear();
}

std::size_t RoutineScheduler::routineCount() const {
  // Ended entries stay listed until Tick erases them, so they are skipped here.
  std::size_t n = 0;
  for (auto& r : routines_)
    if (!r->done && !r->cancelled) ++n;
  return n;
}

}  // namespace mc
