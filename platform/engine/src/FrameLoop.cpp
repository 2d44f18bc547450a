#include "engine/FrameLoop.h"

namespace engine {

void RunFrameLoop(std::function<bool()> frame, std::function<void()> pace, std::function<void()> after) {
  while (frame()) pace();
  after();
}

}  // namespace engine
