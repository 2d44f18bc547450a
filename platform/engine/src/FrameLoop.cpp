/*
 * Runs frames until one returns false, timing each without its pacing, then reports and calls
 * `after` once.
 */
#include "engine/FrameLoop.h"

#include "FrameTimes.h"

namespace engine {

void RunFrameLoop(std::function<bool()> frame, std::function<void()> pace, std::function<void()> after) {
  detail::FrameTimes times;
  for (;;) {
    times.Begin();
    const bool more = frame();
    times.End();
    if (!more) break;
    pace();
  }
  times.Finish();
  after();
}

}  // namespace engine
