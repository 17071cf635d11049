#pragma once
// Runs the timed sequences and scheduled calls of all behaviours, once a frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineId.h"

namespace mc {

struct RoutineState {
  Routine::Handle handle;
  Behaviour* owner = nullptr;  // cleared when the owner stops its sequences
  RoutineId id;
  RoutineWait wait;
  std::weak_ptr<RoutineState> parent;  // the sequence awaiting this one as a child
  bool running = false;
  bool done = false;
  bool cancelled = false;
  ~RoutineState();
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Behaviour* owner, RoutineId id, Routine routine);
  // Starts `child` for the owner of `parent`; false if it ended at once.
  bool StartChild(RoutineState* parent, Routine child);
  void Stop(Behaviour* owner, RoutineId id);
  void Stop(const RoutineHandle& handle);
  void StopAll(Behaviour* owner);

  void Invoke(Behaviour* owner, std::string name, float delay, float repeat,
              std::function<void()> fn);
  void CancelInvoke(Behaviour* owner, std::string_view name);
  void CancelAllInvokes(Behaviour* owner);
  bool IsInvoking(const Behaviour* owner, std::string_view name) const;

  // Resumes every sequence whose wait is over, then runs the scheduled calls that are due.
  void Tick();
  // Stops everything (world teardown).
  void Clear();

  std::size_t routineCount() const;

 private:
  struct Scheduled {
    Ref<Behaviour> owner;
    std::string name;
    double due = 0.0;
    std::uint64_t frame = 0;
    float repeat = -1.f;
    std::function<void()> fn;
    bool cancelled = false;
  };

  void Resume(const std::shared_ptr<RoutineState>& state);
  void Cancel(RoutineState& state);
  bool WaitIsOver(const RoutineState& state) const;
  std::shared_ptr<RoutineState> Adopt(Behaviour* owner, RoutineId id, Routine routine);

  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<Scheduled> scheduled_;
};

}  // namespace mc
