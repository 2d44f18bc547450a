// Routines: C++20 coroutines owned by a component and resumed once per frame.
//
//   Routine Blink() {
//     co_await WaitForSeconds(1.0f);          // scaled time
//     co_await WaitForSecondsRealtime(0.5f);  // real time, ignores the time scale
//     co_await NextFrame();
//     co_await WaitUntil([&] { return ready; });
//     co_await WaitForAsync(World::Get().LoadSceneAsync("Level"));
//   }
//   StartCoroutine(Blink());
//
// A started routine runs at once up to its first wait. Stopping it, or destroying or
// hiding its owner, ends it: its frame is destroyed and it never resumes.
#pragma once

#include "engine/Coroutine.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

struct RoutineWait {
  enum class Kind { None, NextFrame, Scaled, Realtime, Until };
  Kind kind = Kind::None;
  double until = 0;     // clock value at which a timed wait ends
  long long frame = 0;  // frame in which the wait began: no wait ends in that frame
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  // Hands the coroutine frame over to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_ = nullptr;
};

// Identifies a started routine for StopCoroutine; 0 is "none".
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
double ScaledNow();
double RealNow();
long long FrameNow();
template <RoutineWait::Kind K>
struct TimedWait {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    double now = K == RoutineWait::Kind::Scaled ? ScaledNow() : RealNow();
    h.promise().wait = RoutineWait{K, now + seconds, FrameNow(), {}};
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of scaled game time.
inline detail::TimedWait<RoutineWait::Kind::Scaled> WaitForSeconds(double seconds) {
  return {seconds};
}
// Waits `seconds` of real time (unaffected by the time scale).
inline detail::TimedWait<RoutineWait::Kind::Realtime> WaitForSecondsRealtime(double seconds) {
  return {seconds};
}

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait{RoutineWait::Kind::NextFrame, 0, detail::FrameNow(), {}};
  }
  void await_resume() const noexcept {}
};

// Resumes on the first frame at which `predicate` is true (tested once per frame, after
// Update); at once when it is already true.
//
// GCC 12 miscompiles temporaries with destructors inside a co_await expression (they are
// destroyed twice). So this awaiter owns nothing itself (its predicate moves to the
// routine when it suspends), and a lambda that owns values by copy (a shared_ptr, a
// string) is refused when written inside the co_await: name it first.
//   co_await WaitUntil([this] { return ready; });           // fine: nothing to destroy
//   auto loaded = [op] { return op->isDone(); };
//   co_await WaitUntil(loaded);                              // fine: a named lambda
class WaitUntil {
 public:
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, WaitUntil>>>
  WaitUntil(F&& predicate) : fn_(new std::function<bool()>(std::forward<F>(predicate))) {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::decay_t<F>>,
                  "WaitUntil: a lambda that captures values with destructors must be named before the co_await "
                  "(GCC 12 destroys such temporaries twice)");
  }
  WaitUntil(const WaitUntil&) = delete;
  WaitUntil& operator=(const WaitUntil&) = delete;

  bool await_ready() const {
    if (*fn_ && !(*fn_)()) return false;
    Release();
    return true;
  }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait{RoutineWait::Kind::Until, 0, detail::FrameNow(), std::move(*fn_)};
    Release();
  }
  void await_resume() const noexcept {}

 private:
  void Release() const {
    delete fn_;
    fn_ = nullptr;
  }
  // Owned until the co_await hands it on; no destructor, see above.
  mutable std::function<bool()>* fn_;
};

// Resumes once an asynchronous operation (a background scene load, a web request: any
// type with isDone()) has finished; at once when it already has, or when there is none.
//   auto op = World::Get().LoadSceneAsync("Level");
//   co_await WaitForAsync(op);
template <class Op>
WaitUntil WaitForAsync(std::shared_ptr<Op> op) {
  auto done = [op = std::move(op)] { return !op || op->isDone(); };
  return WaitUntil(done);
}

}  // namespace engine
