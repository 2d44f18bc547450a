#include "FrameTimes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine::detail {

FrameTimes::FrameTimes() {
  const char* v = std::getenv("TROOPER_FRAME_TIMES");
  on_ = v && *v && *v != '0';
}

void FrameTimes::End() {
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  ++frames_;
  totalMs_ += ms;
  worstMs_ = std::max(worstMs_, ms);
}

std::string FrameTimes::Summary() const {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%lld frames, mean %.3f ms, worst %.3f ms", frames_,
                frames_ ? totalMs_ / double(frames_) : 0.0, worstMs_);
  return buf;
}

}  // namespace engine::detail
