/*
 * Drives coroutines and timed calls that belong to components. Starting a routine runs it to its
 * first suspension; each later pass resumes those whose wait has ended, and timers fire in passes
 * of their own. Stopping work marks its entry dead and takes it out of the per-owner index at
 * once, while the entry's memory goes later, in a compaction that is put off while anything is
 * being run. That delay lets routines and timers stop, start or cancel one another, themselves
 * included, without leaving the loops with dangling pointers.
 */
#include "Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // A routine's failure ends that routine only; the frame loop goes on.
  try {
    // Rethrowing the exception in flight is what lets the handlers below see its type. Once this
    // function returns, the coroutine moves on to its final suspend point, so the resuming code
    // sees done() and kills the slot.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Log::Error("Routine failed");
  }
}

Scheduler::~Scheduler() { Clear(); }

// Swaps the item with the last one and pops, so order is not kept: removing a from [a, b, c]
// leaves [c, b]. An owner with an empty list loses its entry. A missing owner or item is accepted,
// as happens when a frame destroyed inside StopAll stops a sibling whose list was already taken
// out.
template <class T>
void Scheduler::Unlink(std::unordered_map<const Component*, std::vector<T*>>& index, T* item) {
  auto it = index.find(item->owner);
  if (it == index.end()) return;
  auto& list = it->second;
  auto pos = std::find(list.begin(), list.end(), item);
  if (pos != list.end()) {
    *pos = list.back();
    list.pop_back();
  }
  if (list.empty()) index.erase(it);
}

// ---- routines -----------------------------------------------------------------------

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
  // The slot takes over the frame from here, so Kill or Clear has to destroy it.
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto slot = std::make_unique<Slot>();
  Slot* s = slot.get();
  // Ids only count up, so a handle to a finished routine never matches a later one.
  s->id = nextId_++;
  s->owner = owner;
  s->handle = h;
  slots_.push_back(std::move(slot));
  slotsByOwner_[owner].push_back(s);
  // Runs at once up to its first wait. Slots are not freed while any routine runs, so
  // `s` stays valid even when this routine starts or stops others.
  s->running = true;
  // A count, not a flag: when a routine starts another, the inner call returns with the depth
  // still at 1 and the outer slot stays protected.
  ++depth_;
  h.resume();
  --depth_;
  s->running = false;
  // A routine that stopped itself is already dead, but its frame was spared because it was
  // running. This second Kill destroys it.
  if (s->dead || h.done())
    Kill(*s);
  else
    CopyWait(*s);
  return RoutineHandle{s->id};
}

// May be called twice for one slot: the marking happens once, and the frame goes on the first call
// that finds it suspended.
void Scheduler::Kill(Slot& s) {
  if (!s.dead) {
    s.dead = true;
    ++deadSlots_;
    Unlink(slotsByOwner_, &s);
  }
  // A running routine's frame is destroyed once it has suspended again.
  if (!s.running && s.handle) {
    auto h = s.handle;
    // Cleared before destroy() so that a destructor in the frame that stops this same routine
    // finds nothing left to destroy.
    s.handle = nullptr;
    ++depth_;  // the frame's destructors may stop or start routines: free no slot meanwhile
    h.destroy();
    --depth_;
  }
}

void Scheduler::Stop(RoutineHandle h) {
  if (!h) return;
  for (auto& s : slots_)
    if (s->id == h.id) {
      if (!s->dead) Kill(*s);
      // Kill can append to slots_ through destructors that start routines, so the loop's iterator
      // must not be used again.
      break;
    }
  Compact();
}

void Scheduler::StopAll(const Component* owner) {
  auto it = slotsByOwner_.find(owner);
  if (it == slotsByOwner_.end()) return;
  // The list is taken out first because killing may change the index. A routine that a destructor
  // starts for this owner meanwhile goes into a new list and is not stopped here.
  std::vector<Slot*> list = std::move(it->second);
  slotsByOwner_.erase(it);
  for (Slot* s : list) {
    if (s->dead) continue;
    s->dead = true;  // already unlinked above
    ++deadSlots_;
    Kill(*s);
  }
  Compact();
}

// Needs a routine that is suspended and not done. The predicate is not copied; Ready reads it from
// the promise.
void Scheduler::CopyWait(Slot& s) {
  const RoutineWait& w = s.handle.promise().wait;
  s.kind = w.kind;
  s.until = w.until;
  s.frame = w.frame;
}

bool Scheduler::Ready(const Slot& s, double scaledNow, double realNow, long long frame) const {
  // A wait that carries frame 10 can end in frame 11 at the earliest, even if its time has already
  // come.
  if (s.kind != RoutineWait::Kind::None && frame <= s.frame) return false;
  switch (s.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame: return true;
    // The small tolerance absorbs rounding in summed frame times, which could otherwise delay the
    // routine by a frame.
    case RoutineWait::Kind::Scaled: return scaledNow >= s.until - 1e-9;
    case RoutineWait::Kind::Realtime: return realNow >= s.until - 1e-9;
    case RoutineWait::Kind::Until: {
      const auto& p = s.handle.promise().wait.predicate;
      return !p || p();
    }
  }
  return true;
}

void Scheduler::ResumeRoutines(double scaledNow, double realNow, long long frame) {
  resuming_ = true;
  // Routines started while resuming are appended and wait for the next frame.
  const size_t n = slots_.size();
  for (size_t i = 0; i < n; ++i) {
    // Looked up by index each time, since a resumed routine may start others and make slots_
    // reallocate. The Slot itself does not move.
    Slot* s = slots_[i].get();
    if (s->dead || !s->handle) continue;
    if (!Ready(*s, scaledNow, realNow, frame)) continue;
    auto h = s->handle;
    s->running = true;
    h.resume();
    s->running = false;
    if (s->dead || h.done())
      Kill(*s);
    else
      CopyWait(*s);
  }
  resuming_ = false;
  Compact();
}

void Scheduler::Compact() {
  // Erasing during a resume would shift the slots under the loop's index or free one still in use.
  if (resuming_ || depth_ > 0 || deadSlots_ == 0) return;
  slots_.erase(std::remove_if(slots_.begin(), slots_.end(),
                              [](const std::unique_ptr<Slot>& s) { return s->dead && !s->running; }),
               slots_.end());
  deadSlots_ = 0;
  for (auto& s : slots_)
    if (s->dead) ++deadSlots_;
}

bool Scheduler::IsRunning(RoutineHandle h) const {
  for (auto& s : slots_)
    if (s->id == h.id) return !s->dead;
  return false;
}

size_t Scheduler::routineCount() const {
  size_t n = 0;
  for (auto& s : slots_)
    if (!s->dead) ++n;
  return n;
}

// ---- repeating calls ----------------------------------------------------------------

void Scheduler::AddTimer(Component* owner, std::string key, std::function<void()> fn, double firstAt,
                         double rate) {
  // Serials start at 1, so the lower bound of 0 in a full run excludes no timer.
  auto t = std::make_unique<Timer>(Timer{owner, std::move(key), std::move(fn), firstAt, rate, ++timerSerial_});
  timersByOwner_[owner].push_back(t.get());
  timers_.push_back(std::move(t));
}

void Scheduler::KillTimer(Timer& t) {
  if (t.dead) return;
  t.dead = true;
  ++deadTimers_;
  Unlink(timersByOwner_, &t);
}

void Scheduler::CancelTimers(const Component* owner, std::string_view key) {
  auto it = timersByOwner_.find(owner);
  if (it == timersByOwner_.end()) return;
  // Collected first because KillTimer reorders the owner's list and may erase it.
  std::vector<Timer*> matching;
  for (Timer* t : it->second)
    if (t->key == key) matching.push_back(t);
  for (Timer* t : matching) KillTimer(*t);
}

void Scheduler::CancelTimers(const Component* owner) {
  auto it = timersByOwner_.find(owner);
  if (it == timersByOwner_.end()) return;
  std::vector<Timer*> list = std::move(it->second);
  timersByOwner_.erase(it);
  for (Timer* t : list)
    if (!t->dead) {
      t->dead = true;
      ++deadTimers_;
    }
}

bool Scheduler::HasTimer(const Component* owner, std::string_view key) const {
  auto it = timersByOwner_.find(owner);
  if (it == timersByOwner_.end()) return false;
  for (const Timer* t : it->second)
    if (!t->dead && t->key == key) return true;
  return false;
}

void Scheduler::RunTimers(double scaledNow, bool onlyNew) {
  // With five timers, a full run records serial 5. One added afterwards gets 6, and an onlyNew run
  // then considers that one alone.
  const std::uint64_t after = onlyNew ? timerSerialAtLastRun_ : 0;
  const std::uint64_t upTo = timerSerial_;
  timerSerialAtLastRun_ = upTo;
  runningTimers_ = true;
  // Calls added while running are appended and wait for the next run.
  const size_t n = timers_.size();
  for (size_t i = 0; i < n; ++i) {
    Timer* t = timers_[i].get();
    if (t->serial <= after || t->serial > upTo) continue;
    // A slow frame catches up on the calls it missed, within reason.
    for (int guard = 0; !t->dead && scaledNow >= t->next - 1e-9 && guard < 64; ++guard) {
      // A one-shot timer is killed before its call, so the call can add the same key again.
      // Otherwise next moves by whole periods: due at 1.0 with rate 0.5, at time 2.2 it fires
      // three times and is next due at 2.5. Beyond 64 calls, the rest stay due for a later pass.
      if (t->rate < 0)
        KillTimer(*t);
      else
        t->next += t->rate;
      try {
        t->fn();  // the timer is not freed while timers run, even if the call cancels it
      } catch (const std::exception& e) {
        Log::Error(std::string("Repeating call '") + t->key + "' failed: " + e.what());
      } catch (...) {
        Log::Error("Repeating call '" + t->key + "' failed");
      }
    }
  }
  runningTimers_ = false;
  CompactTimers();
}

void Scheduler::CompactTimers() {
  if (runningTimers_ || deadTimers_ == 0) return;
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const std::unique_ptr<Timer>& t) { return t->dead; }),
                timers_.end());
  deadTimers_ = 0;
}

size_t Scheduler::timerCount() const {
  size_t n = 0;
  for (auto& t : timers_)
    if (!t->dead) ++n;
  return n;
}

void Scheduler::Clear() {
  ++depth_;
  // The size is read on every turn, so routines started by the destructors of earlier frames are
  // destroyed as well.
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot* s = slots_[i].get();
    s->running = false;
    s->dead = true;
    if (s->handle) {
      auto h = s->handle;
      s->handle = nullptr;
      h.destroy();
    }
  }
  --depth_;
  slots_.clear();
  slotsByOwner_.clear();
  deadSlots_ = 0;
  timers_.clear();
  timersByOwner_.clear();
  deadTimers_ = 0;
}

}  // namespace engine
