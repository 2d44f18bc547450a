// Runs the routines and repeating calls of every component, once per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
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

  void AddTimer(Component* owner, std::string key, std::function<void()> fn, double firstAt, double rate);
  void CancelTimers(const Component* owner, std::string_view key);
  void CancelTimers(const Component* owner);
  bool HasTimer(const Component* owner, std::string_view key) const;
  void RunTimers(double scaledNow);

  void Clear();

 private:
  struct Slot {
    std::uint64_t id;
    const Component* owner;
    Routine::Handle handle;
    bool dead = false;
    bool running = false;
  };
  struct Timer {
    const Component* owner;
    std::string key;
    std::function<void()> fn;
    double next;
    double rate;  // < 0: once
    bool dead = false;
  };
  void Kill(Slot& s);
  void Compact();
  bool Ready(const Slot& s, double scaledNow, double realNow, long long frame) const;

  std::vector<Slot> slots_;
  std::vector<Timer> timers_;
  std::uint64_t nextId_ = 1;
  int depth_ = 0;  // nesting of resumes (a routine starting another)
  bool resuming_ = false;
};

}  // namespace engine
