#include "engine/FrameLoop.h"

#include "FrameTimes.h"
#include "engine/Log.h"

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
  if (times.on()) Log::Info("Frame loop: " + times.Summary());
  after();
}

}  // namespace engine
