#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace mc {

Behaviour::~Behaviour() {
  if (World::exists()) {
    auto& r = World::current().routines();
    r.StopAll(this);
    r.CancelAllInvokes(this);
  }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  return StartRoutine(std::string(), std::move(routine));
}

RoutineHandle Behaviour::StartRoutine(std::string name, Routine routine) {
  if (!gameObject() || !gameObject()->activeInHierarchy()) {
    Log::Warning("timed sequence '" + name + "' not started: object '" +
                 (gameObject() ? gameObject()->name : std::string("?")) + "' is inactive");
    return {};
  }
  return World::current().routines().Start(this, std::move(name), std::move(routine));
}

void Behaviour::StopRoutine(std::string_view name) {
  World::current().routines().Stop(this, name);
}
void Behaviour::StopRoutine(const RoutineHandle& h) {
  World::current().routines().Stop(h);
}
void Behaviour::StopAllRoutines() {
  World::current().routines().StopAll(this);
}

void Behaviour::Invoke(std::string name, float delay, std::function<void()> fn) {
  World::current().routines().Invoke(this, std::move(name), delay, -1.f, std::move(fn));
}

void Behaviour::InvokeRepeating(std::string name, float delay, float rate,
                                std::function<void()> fn) {
  World::current().routines().Invoke(this, std::move(name), delay, rate, std::move(fn));
}

void Behaviour::CancelInvoke(std::string_view name) {
  World::current().routines().CancelInvoke(this, name);
}
void Behaviour::CancelInvoke() {
  World::current().routines().CancelAllInvokes(this);
}
bool Behaviour::IsInvoking(std::string_view name) const {
  return World::current().routines().IsInvoking(this, name);
}

}  // namespace mc
