/*
 * Gathers count, total and worst time for the active scene. End() compares scene names, and on a
 * change reports the old figures before clearing them. Counting goes on even with logging off.
 */
#include "FrameTimes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine::detail {

FrameTimes::FrameTimes() {
  const char* v = std::getenv("TROOPER_FRAME_TIMES");
  // Unset, empty or starting with '0' means off.
  on_ = v && *v && *v != '0';
}

bool FrameTimes::End() {
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  World* w = World::Current();
  const bool changed = w && w->activeScene().name() != scene_;
  if (changed) {
    // The frame that loaded the new scene counts as the new scene's.
    Report();
    scene_ = w->activeScene().name();
    frames_ = 0;
    totalMs_ = worstMs_ = 0;
  }
  ++frames_;
  totalMs_ += ms;
  worstMs_ = std::max(worstMs_, ms);
  return changed;
}

void FrameTimes::Finish() { Report(); }

void FrameTimes::Report() const {
  // Frames before the first named scene are dropped, and the mean never divides by zero.
  if (!on_ || scene_.empty() || frames_ == 0) return;
  char buf[160];
  std::snprintf(buf, sizeof buf, "Frame loop in %s: %lld frames, mean %.3f ms, worst %.3f ms", scene_.c_str(), frames_,
                totalMs_ / double(frames_), worstMs_);
  Log::Info(buf);
}

}  // namespace engine::detail
