// The browser's main thread must return to the page between frames (it draws, delivers
// input and network replies, and runs the other threads' file calls only then).
#include "engine/FrameLoop.h"

#include <emscripten.h>

#include <string>
#include <utility>

#include "../FrameTimes.h"
#include "engine/Log.h"
#include "engine/PageReport.h"
#include "engine/World.h"

namespace engine {

namespace {
struct Loop {
  std::function<bool()> frame;
  std::function<void()> after;
  detail::FrameTimes times;
  std::string scene;  // the active scene the page was last told of
};

void OneFrame(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  loop->times.Begin();
  const bool more = loop->frame();
  loop->times.End();
  if (World* w = World::Current(); w && w->activeScene().name() != loop->scene) {
    if (loop->times.on() && !loop->scene.empty()) Log::Info("Frame loop in " + loop->scene + ": " + loop->times.Summary());
    loop->times.Reset();
    loop->scene = w->activeScene().name();
    PageReport::Note("scene " + loop->scene);
  }
  if (more) return;
  emscripten_cancel_main_loop();
  if (loop->times.on()) Log::Info("Frame loop in " + loop->scene + ": " + loop->times.Summary());
  PageReport::Note("ended");
  loop->after();
}
}  // namespace

void RunFrameLoop(std::function<bool()> frame, std::function<void()>, std::function<void()> after) {
  static Loop loop;  // lives as long as the page
  loop.frame = std::move(frame);
  loop.after = std::move(after);
  // 0: the page's own frame rate; 1: keep the caller's stack (not that anything lives there).
  emscripten_set_main_loop_arg(&OneFrame, &loop, 0, 1);
}

}  // namespace engine
