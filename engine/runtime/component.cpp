/*
 * The component side of the engine's interface: each method checks the component's own state, then
 * forwards to the owning object or the current engine. Routine and scheduling calls therefore need
 * a running engine, as Engine::Current throws without one. Calls by name are resolved through the
 * registered type and end up in Schedule like any other.
 */
#include "engine/runtime/component.h"

#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }

bool Component::enabledAndActive() const {
  return enabled_ && !destroyed() && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Outside the world only the flag changes, and the engine is not told.
  if (owner_ && owner_->inWorld()) Engine::Current().OnComponentEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return Engine::Current().StartRoutine(*this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle& handle) {
  if (handle) Engine::Current().StopRoutine(handle);
  handle = {};
}

void Component::StopAllRoutines() { Engine::Current().StopRoutines(*this); }

void Component::CallLater(const std::string& operation, float delay) {
  // A negative interval makes the call run once.
  CallRepeating(operation, delay, -1);
}

void Component::CallRepeating(const std::string& operation, float firstDelay, float every) {
  const OperationInfo* op = type_ ? type_->FindOperation(operation) : nullptr;
  if (!op || op->arity != 0) {
    Log::Error("cannot schedule '" + operation + "' on " + name() + ": no such operation without arguments");
    return;
  }
  Schedule(
      [this, op] {
        // The operation was looked up when scheduling, but its own failure shows only here, at
        // each run, and is logged.
        std::string err;
        if (!op->call(*this, nlohmann::json::array(), err)) Log::Error(err);
      },
      firstDelay, every);
}

void Component::Schedule(std::function<void()> call, float delay, float every) {
  Engine::Current().Schedule(*this, std::move(call), delay, every);
}

void Component::CancelCalls() { Engine::Current().CancelScheduled(*this); }

}  // namespace engine
