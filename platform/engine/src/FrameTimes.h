// The frame loop's own timing, for comparing builds: with TROOPER_FRAME_TIMES set, the
// loop logs how long its frames took once it ends (and, in a browser, every few seconds).
#pragma once

#include <chrono>
#include <string>

namespace engine::detail {

class FrameTimes {
 public:
  FrameTimes();
  bool on() const { return on_; }
  void Begin() { start_ = std::chrono::steady_clock::now(); }
  void End();
  // "N frames, mean X ms, worst Y ms" since the start or the last Reset.
  std::string Summary() const;
  void Reset() { *this = FrameTimes(); }

 private:
  bool on_ = false;
  std::chrono::steady_clock::time_point start_{};
  long long frames_ = 0;
  double totalMs_ = 0, worstMs_ = 0;
};

}  // namespace engine::detail
