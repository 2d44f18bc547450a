// Runs the routines and repeating calls of every component, once per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class Component;

class Scheduler {
 public:
  ~Scheduler();
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle h);
  void StopAll(const Component* owner);
  // Resumes every routine whose wait has ended.
  void ResumeRoutines(double scaledNow, double realNow, long long frame);
  size_t routineCount() const;
  bool IsRunning(RoutineHandle h) const;

  void AddTimer(Component* owner, std::string key, std::function<void()> fn, double firstAt, double rate);
  void CancelTimers(const Component* owner, std::string_view key);
  void CancelTimers(const Component* owner);
  bool HasTimer(const Component* owner, std::string_view key) const;
  // Runs the calls that are due; `onlyNew` runs only those added since the last run
  // (a call started "now" late in a frame still runs in that frame).
  void RunTimers(double scaledNow, bool onlyNew = false);
  size_t timerCount() const;

  void Clear();

 private:
  // Slots and timers live in their own allocations so that the per-owner lists can point
  // at them: stopping one component's work never scans everybody's.
  struct Slot {
    std::uint64_t id;
    const Component* owner;
    Routine::Handle handle;
    RoutineWait::Kind kind = RoutineWait::Kind::None;  // copy of the promise's wait
    double until = 0;
    long long frame = 0;
    bool dead = false;
    bool running = false;
  };
  struct Timer {
    const Component* owner;
    std::string key;
    std::function<void()> fn;
    double next;
    double rate;  // < 0: once
    std::uint64_t serial;
    bool dead = false;
  };
  void Kill(Slot& s);
  void KillTimer(Timer& t);
  void Compact();
  void CompactTimers();
  void CopyWait(Slot& s);
  bool Ready(const Slot& s, double scaledNow, double realNow, long long frame) const;
  template <class T>
  static void Unlink(std::unordered_map<const Component*, std::vector<T*>>& index, T* item);

  std::vector<std::unique_ptr<Slot>> slots_;
  std::unordered_map<const Component*, std::vector<Slot*>> slotsByOwner_;
  std::vector<std::unique_ptr<Timer>> timers_;
  std::unordered_map<const Component*, std::vector<Timer*>> timersByOwner_;
  std::uint64_t nextId_ = 1;
  std::uint64_t timerSerial_ = 0;
  std::uint64_t timerSerialAtLastRun_ = 0;
  int depth_ = 0;  // nesting of resumes (a routine starting another)
  bool resuming_ = false;
  bool runningTimers_ = false;
  size_t deadSlots_ = 0;
  size_t deadTimers_ = 0;
};

}  // namespace engine
