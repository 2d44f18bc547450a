// The frame loop's host. On a desktop the process loops itself, pacing between frames;
// in a browser each frame is one of the page's animation frames (the page paces), and
// the call never returns: the page keeps running after the last frame.
#pragma once

#include <functional>

namespace engine {

// Calls `frame` until it returns false, `pace` after each frame that goes on (desktop
// only), then `after` once.
void RunFrameLoop(std::function<bool()> frame, std::function<void()> pace, std::function<void()> after);

}  // namespace engine
