#include "Scheduler.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // A routine's failure ends that routine only; the frame loop goes on.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Log::Error("Routine failed");
  }
}

Scheduler::~Scheduler() { Clear(); }

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  std::uint64_t id = nextId_++;
  slots_.push_back(Slot{id, owner, h});
  size_t index = slots_.size() - 1;
  // Runs at once up to its first wait.
  slots_[index].running = true;
  ++depth_;
  h.resume();
  --depth_;
  // The vector may have grown while it ran; find the slot again.
  auto it = std::find_if(slots_.begin(), slots_.end(), [id](const Slot& s) { return s.id == id; });
  if (it == slots_.end()) return {};
  it->running = false;
  if (it->dead || h.done()) {
    bool finished = h.done();
    Kill(*it);
    if (finished) return RoutineHandle{id};
  }
  return RoutineHandle{id};
}

void Scheduler::Kill(Slot& s) {
  s.dead = true;
  if (!s.running && s.handle) {
    auto h = s.handle;
    s.handle = nullptr;
    h.destroy();
  }
}

void Scheduler::Stop(RoutineHandle h) {
  if (!h) return;
  for (auto& s : slots_)
    if (s.id == h.id && !s.dead) Kill(s);
  if (!resuming_ && depth_ == 0) Compact();
}

void Scheduler::StopAll(const Component* owner) {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].owner == owner && !slots_[i].dead) Kill(slots_[i]);
  if (!resuming_ && depth_ == 0) Compact();
}

bool Scheduler::Ready(const Slot& s, double scaledNow, double realNow, long long frame) const {
  const RoutineWait& w = s.handle.promise().wait;
  if (w.kind != RoutineWait::Kind::None && frame <= w.frame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame: return true;
    case RoutineWait::Kind::Scaled: return scaledNow >= w.until - 1e-9;
    case RoutineWait::Kind::Realtime: return realNow >= w.until - 1e-9;
    case RoutineWait::Kind::Until: return !w.predicate || w.predicate();
  }
  return true;
}

void Scheduler::ResumeRoutines(double scaledNow, double realNow, long long frame) {
  resuming_ = true;
  size_t n = slots_.size();
  for (size_t i = 0; i < n && i < slots_.size(); ++i) {
    if (slots_[i].dead || !slots_[i].handle) continue;
    if (!Ready(slots_[i], scaledNow, realNow, frame)) continue;
    auto h = slots_[i].handle;
    std::uint64_t id = slots_[i].id;
    slots_[i].running = true;
    h.resume();
    // Index i is still this slot: slots are only appended while resuming.
    Slot& s = slots_[i];
    (void)id;
    s.running = false;
    if (s.dead || h.done()) Kill(s);
  }
  resuming_ = false;
  Compact();
}

void Scheduler::Compact() {
  slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.dead && !s.running; }),
               slots_.end());
}

size_t Scheduler::routineCount() const {
  size_t n = 0;
  for (auto& s : slots_)
    if (!s.dead) ++n;
  return n;
}

void Scheduler::AddTimer(Component* owner, std::string key, std::function<void()> fn, double firstAt,
                         double rate) {
  timers_.push_back(Timer{owner, std::move(key), std::move(fn), firstAt, rate});
}

void Scheduler::CancelTimers(const Component* owner, std::string_view key) {
  for (auto& t : timers_)
    if (t.owner == owner && t.key == key) t.dead = true;
}

void Scheduler::CancelTimers(const Component* owner) {
  for (auto& t : timers_)
    if (t.owner == owner) t.dead = true;
}

bool Scheduler::HasTimer(const Component* owner, std::string_view key) const {
  for (auto& t : timers_)
    if (!t.dead && t.owner == owner && t.key == key) return true;
  return false;
}

void Scheduler::RunTimers(double scaledNow) {
  size_t n = timers_.size();
  for (size_t i = 0; i < n && i < timers_.size(); ++i) {
    int guard = 0;
    while (!timers_[i].dead && scaledNow >= timers_[i].next - 1e-9 && guard++ < 64) {
      auto fn = timers_[i].fn;  // the call may add timers and move the vector
      if (timers_[i].rate < 0) {
        timers_[i].dead = true;
      } else {
        timers_[i].next += timers_[i].rate > 0 ? timers_[i].rate : 1e9;
      }
      fn();
    }
  }
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }),
                timers_.end());
}

void Scheduler::Clear() {
  for (auto& s : slots_) {
    s.running = false;
    Kill(s);
  }
  slots_.clear();
  timers_.clear();
}

}  // namespace engine
