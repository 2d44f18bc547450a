// The browser's main thread must return to the page between frames (it draws, delivers
// input and network replies, and runs the other threads' file calls only then).
#include "engine/FrameLoop.h"

#include <emscripten.h>

#include <utility>

namespace engine {

namespace {
struct Loop {
  std::function<bool()> frame;
  std::function<void()> after;
};

void OneFrame(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  loop->after();
}
}  // namespace

void RunFrameLoop(std::function<bool()> frame, std::function<void()>, std::function<void()> after) {
  static Loop loop;  // lives as long as the page
  loop = {std::move(frame), std::move(after)};
  // 0: the page's own frame rate; 1: keep the caller's stack (the world lives there).
  emscripten_set_main_loop_arg(&OneFrame, &loop, 0, 1);
}

}  // namespace engine
