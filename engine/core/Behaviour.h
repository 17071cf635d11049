#pragma once
// Base class of the game's behaviour classes: frame hooks, timed sequences and scheduled calls.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineId.h"

namespace mc {

class Collider;    // defined by the physics module
struct Collision;  // defined by the physics module

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  // Runs the sequence at once up to its first wait. Returns a handle that can be awaited.
  RoutineHandle StartRoutine(Routine routine);
  // Named sequences can be stopped by their id; several may share one.
  RoutineHandle StartRoutine(RoutineId id, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Calls `fn` after `delay` seconds of game time. `name` identifies the call for
  // CancelInvoke and IsInvoking.
  void Invoke(std::string name, float delay, std::function<void()> fn);
  void InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  // Frame hooks.
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}
  virtual void OnCollisionEnter(const Collision&) {}
  // A class of its own here takes the animator's root motion over (the base one leaves it to
  // the animator).
  virtual void OnAnimatorMove() { animatorMoveLeftToAnimator_ = true; }
  virtual void OnAnimatorIK(int /*layer*/) {}
  virtual void OnApplicationQuit() {}

  // Calls OnAnimatorMove; true when it was the class's own, which then moved the object.
  bool RunAnimatorMove() {
    animatorMoveLeftToAnimator_ = false;
    OnAnimatorMove();
    return !animatorMoveLeftToAnimator_;
  }

 protected:
  bool IsBehaviour() const final { return true; }

 private:
  friend class World;
  bool started_ = false;
  bool animatorMoveLeftToAnimator_ = false;
  int updateSlot_ = -1;
};

}  // namespace mc
