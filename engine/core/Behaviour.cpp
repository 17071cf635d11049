/*
 * Forwards a behaviour's timed sequences and scheduled calls to the routine scheduler of its
 * world, passing `this` as the owner they are filed under. The behaviour keeps no list of its own;
 * stopping, cancelling and querying are all lookups in that scheduler.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace mc {

Behaviour::~Behaviour() {
  // An unattached behaviour falls back on the current world, which may already be gone at
  // shutdown, so it is asked for only if it exists.
  if (gameObject() || World::exists()) {
    auto& r = world().routines();
    r.StopAll(this);
    r.CancelAllInvokes(this);
  }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  return StartRoutine(RoutineId(), std::move(routine));
}

RoutineHandle Behaviour::StartRoutine(RoutineId id, Routine routine) {
  // A refused sequence does not run even its first step, and the caller gets a default handle.
  if (!gameObject() || !gameObject()->activeInHierarchy()) {
    Log::Warning("timed sequence '" + std::string(id.name()) + "' not started: object '" +
                 (gameObject() ? gameObject()->name : std::string("?")) + "' is inactive");
    return {};
  }
  return world().routines().Start(this, id, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) {
  world().routines().Stop(this, id);
}
void Behaviour::StopRoutine(const RoutineHandle& h) {
  // Goes by the handle alone; the owner is not passed.
  world().routines().Stop(h);
}
void Behaviour::StopAllRoutines() {
  world().routines().StopAll(this);
}

void Behaviour::Invoke(std::string name, float delay, std::function<void()> fn) {
  // The interval of -1 sets a single call apart from InvokeRepeating, which passes its `rate`
  // there. Unlike StartRoutine, neither checks that the object is active.
  world().routines().Invoke(this, std::move(name), delay, -1.f, std::move(fn));
}

void Behaviour::InvokeRepeating(std::string name, float delay, float rate,
                                std::function<void()> fn) {
  world().routines().Invoke(this, std::move(name), delay, rate, std::move(fn));
}

void Behaviour::CancelInvoke(std::string_view name) {
  world().routines().CancelInvoke(this, name);
}
void Behaviour::CancelInvoke() {
  world().routines().CancelAllInvokes(this);
}
bool Behaviour::IsInvoking(std::string_view name) const {
  return world().routines().IsInvoking(this, name);
}

}  // namespace mc
