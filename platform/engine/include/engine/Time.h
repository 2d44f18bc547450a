// Clocks and frame time. The clock is injected: the game uses the system clock,
// tests and headless runs a manual one.
#pragma once

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary origin.
  virtual double Now() const = 0;
};

class SystemClock final : public Clock {
 public:
  double Now() const override;
};

// The calendar: seconds since 1970 (UTC), as the system reports them. File times are
// compared with this clock; tests inject a manual one to age files without waiting.
class SystemWallClock final : public Clock {
 public:
  double Now() const override;
};

class ManualClock final : public Clock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double seconds) { now_ = seconds; }

 private:
  double now_ = 0;
};

// Static view of the running world's time.
class Time {
 public:
  static float timeScale();
  static void SetTimeScale(float scale);
  static float deltaTime();          // scaled frame time (the fixed step inside FixedUpdate)
  static float unscaledDeltaTime();  // real frame time
  static double time();              // scaled seconds since start
  static double unscaledTime();      // real seconds since start
  static double wallTime();          // the world's wall clock: seconds since 1970 (UTC)
  static float fixedDeltaTime();     // physics step, 0.02 s
  static int frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace engine
