#include "engine/Component.h"

#include "Scheduler.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

bool Component::isActiveAndEnabled() const {
  return enabled_ && alive() && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!object_ || !object_->activeInHierarchy() || !awoken_ || !alive()) return;
  if (on && !onEnableCalled_) {
    onEnableCalled_ = true;
    OnEnable();
  } else if (!on && onEnableCalled_) {
    onEnableCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!isActiveAndEnabled()) {
    // Like a hidden object's routines, one started on it would never run.
    return {};
  }
  return World::Get().scheduler().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { World::Get().scheduler().Stop(handle); }
void Component::StopAllCoroutines() { World::Get().scheduler().StopAll(this); }

void Component::InvokeRepeating(std::string key, std::function<void()> fn, float delay, float rate) {
  auto& w = World::Get();
  w.scheduler().AddTimer(this, std::move(key), std::move(fn), w.time() + delay, rate);
}

void Component::Invoke(std::string key, std::function<void()> fn, float delay) {
  auto& w = World::Get();
  w.scheduler().AddTimer(this, std::move(key), std::move(fn), w.time() + delay, -1);
}

void Component::CancelInvoke(std::string_view key) { World::Get().scheduler().CancelTimers(this, key); }
void Component::CancelInvoke() { World::Get().scheduler().CancelTimers(this); }
bool Component::IsInvoking(std::string_view key) const { return World::Get().scheduler().HasTimer(this, key); }

}  // namespace engine
