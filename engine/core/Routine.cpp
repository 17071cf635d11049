/*
 * Connects co_await expressions to the scheduler. Suspending mostly means filling in the
 * RoutineWait of the coroutine's RoutineState; RoutineScheduler later reads that record to decide
 * when to resume. Awaiting a Routine instead starts it as a child through the current world's
 * scheduler.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace mc {

namespace {
// The scheduler must have set the promise's state pointer before the coroutine first runs.
RoutineWait& WaitOf(Routine::Handle h) {
  return h.promise().state->wait;
}
}  // namespace

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

Routine::ChildAwaiter Routine::operator co_await() && {
  return ChildAwaiter{std::move(*this)};
}

bool RoutineHandle::running() const {
  auto s = state_.lock();
  return s && !s->done && !s->cancelled;
}

RoutineHandle::Awaiter RoutineHandle::operator co_await() const {
  return Awaiter{state_};
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  auto& w = WaitOf(h);
  w.kind = RoutineWait::Kind::Seconds;
  w.until = Time::time + seconds;
  // The starting frame is kept so that even a wait of 0 seconds lasts until a later frame.
  w.frame = Time::frameCount;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  auto& w = WaitOf(h);
  w.kind = RoutineWait::Kind::SecondsRealtime;
  w.until = Time::unscaledTime + seconds;
  w.frame = Time::frameCount;
}

void NextFrame::await_suspend(Routine::Handle h) const {
  auto& w = WaitOf(h);
  w.kind = RoutineWait::Kind::NextFrame;
  w.frame = Time::frameCount;
}

void WaitUntil::await_suspend(Routine::Handle h) {
  auto& w = WaitOf(h);
  w.kind = RoutineWait::Kind::Until;
  w.frame = Time::frameCount;
  w.predicate = std::move(predicate);
}

bool Routine::ChildAwaiter::await_suspend(Routine::Handle h) {
  RoutineState* parent = h.promise().state;
  parent->wait.kind = RoutineWait::Kind::Child;
  // A false result, as for an empty Routine, lets the parent go on without suspending.
  return World::current().routines().StartChild(parent, std::move(child));
}

// A handle that is empty or whose sequence has ended does not suspend the awaiting one.
bool RoutineHandle::Awaiter::await_ready() const noexcept {
  return !RoutineHandle(target).running();
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) const {
  auto& w = WaitOf(h);
  w.kind = RoutineWait::Kind::Until;
  w.frame = Time::frameCount;
  // Captures the weak pointer, so waiting does not keep the target's state alive; an expired one
  // counts as ended.
  w.predicate = [t = target] { return !RoutineHandle(t).running(); };
}

}  // namespace mc
