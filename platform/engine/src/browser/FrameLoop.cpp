// The browser's main thread must return to the page between frames (it draws, delivers
// input and network replies, and runs the other threads' file calls only then).
#include "engine/FrameLoop.h"

#include <emscripten.h>

#include <utility>

#include "../FrameTimes.h"
#include "engine/PageReport.h"

namespace engine {

namespace {
struct Loop {
  std::function<bool()> frame;
  std::function<void()> after;
  detail::FrameTimes times;
};

void OneFrame(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  loop->times.Begin();
  const bool more = loop->frame();
  if (loop->times.End()) PageReport::Note("scene " + loop->times.scene());
  if (more) return;
  emscripten_cancel_main_loop();
  loop->times.Finish();
  PageReport::Note("ended");
  loop->after();
}
}  // namespace

void RunFrameLoop(std::function<bool()> frame, std::function<void()>, std::function<void()> after) {
  static Loop loop;  // lives as long as the page
  loop.frame = std::move(frame);
  loop.after = std::move(after);
  // 0: the page's own frame rate; 1: the call never returns (the caller's stack is left).
  emscripten_set_main_loop_arg(&OneFrame, &loop, 0, 1);
}

}  // namespace engine
