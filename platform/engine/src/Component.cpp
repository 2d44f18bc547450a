/*
 * Keeps a component's enabled state in step with its OnEnable and OnDisable hooks, and hands
 * routines and timed calls to the World's scheduler. Each is registered with this component as its
 * owner, and the calls that stop or cancel them all name that owner.
 */
#include "engine/Component.h"

#include <algorithm>

#include "Hooks.h"
#include "Scheduler.h"
#include "engine/Log.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

bool Component::isActiveAndEnabled() const {
  return enabled_ && alive() && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // While the object is hidden or the component not yet awoken, only the flag changes and no hook
  // runs here.
  if (!object_ || !object_->activeInHierarchy() || !awoken_ || !alive()) return;
  if (on && !onEnableCalled_) {
    // Set before the hook runs, so an OnEnable that disables its own component still gets the
    // matching OnDisable.
    onEnableCalled_ = true;
    detail::GuardHook(*this, "OnEnable", [this] { OnEnable(); });
  } else if (!on && onEnableCalled_) {
    onEnableCalled_ = false;
    detail::GuardHook(*this, "OnDisable", [this] { OnDisable(); });
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // A disabled component may run routines; a hidden or destroyed object may not (hiding
  // ends routines, so one started there would never be resumed).
  if (!alive() || !object_ || !object_->activeInHierarchy()) {
    Log::Warning("A routine of " + std::string(typeName()) + " couldn't be started because the object '" +
                 (object_ ? object_->name() : std::string("?")) + "' is hidden or destroyed");
    return {};
  }
  return World::Get().scheduler().Start(this, std::move(routine));
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
  // An empty handle or a missing World answers false without asking the scheduler.
  return handle && World::Current() && World::Get().scheduler().IsRunning(handle);
}

void Component::StopCoroutine(RoutineHandle handle) { World::Get().scheduler().Stop(handle); }
void Component::StopAllCoroutines() { World::Get().scheduler().StopAll(this); }

void Component::InvokeRepeating(std::string key, std::function<void()> fn, float delay, float rate) {
  auto& w = World::Get();
  // Written as a negation so that NaN is caught too. The -1 is what Invoke passes for a single
  // run.
  if (!(rate > 0)) {
    Log::Warning("Repeating call '" + key + "' needs a positive rate; it runs once");
    rate = -1;
  }
  // Timers take an absolute due time: at time 10, a delay of 2 gives 12 and a delay of -2 gives
  // 10.
  w.scheduler().AddTimer(this, std::move(key), std::move(fn), w.time() + std::max(0.0f, delay), rate);
}

void Component::Invoke(std::string key, std::function<void()> fn, float delay) {
  auto& w = World::Get();
  w.scheduler().AddTimer(this, std::move(key), std::move(fn), w.time() + std::max(0.0f, delay), -1);
}

void Component::CancelInvoke(std::string_view key) { World::Get().scheduler().CancelTimers(this, key); }
void Component::CancelInvoke() { World::Get().scheduler().CancelTimers(this); }
bool Component::IsInvoking(std::string_view key) const { return World::Get().scheduler().HasTimer(this, key); }

}  // namespace engine
