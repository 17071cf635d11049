#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour and resumed by the frame loop.
//
//   Routine ShowRealLoading() {
//     realLoading->SetActive(true);
//     co_await WaitForSeconds(7);
//     realLoading->SetActive(false);
//   }
//   StartRoutine(ShowRealLoading());
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Coroutine.h"

namespace mc {

class Behaviour;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::exception_ptr error;
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&&) = delete;
  ~Routine();

  // The coroutine frame, handed over to the scheduler when the sequence starts.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  struct ChildAwaiter;
  // Awaiting a sequence runs it as a child of the current one and resumes when it ends.
  ChildAwaiter operator co_await() &&;

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// What a suspended sequence waits for.
struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, SecondsRealtime, Until, Child };
  Kind kind = Kind::None;
  double until = 0.0;       // Seconds: Time::time; SecondsRealtime: Time::unscaledTime
  std::uint64_t frame = 0;  // the frame in which the wait began
  std::function<bool()> predicate;
};

// A handle to a started sequence; empty once it has ended or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool running() const;
  explicit operator bool() const { return running(); }
  const std::weak_ptr<RoutineState>& state() const { return state_; }

  struct Awaiter;
  // Awaiting a started sequence resumes when it ends.
  Awaiter operator co_await() const;

 private:
  std::weak_ptr<RoutineState> state_;
};

// Waits `seconds` of scaled game time; always at least until the next frame.
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits `seconds` of real (unscaled) time.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Checked once a frame; resumes in the first frame the predicate holds.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

struct Routine::ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

struct RoutineHandle::Awaiter {
  std::weak_ptr<RoutineState> target;
  bool await_ready() const noexcept;
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace mc
