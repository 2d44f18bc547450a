// Video files, through the player's front door: an input is a file that a player prepares
// and plays for its first frames, its decoding thread kept in step with the frames.
#include <algorithm>

#include "FuzzSupport.h"
#include "engine/GameObject.h"
#include "video/VideoPlayer.h"
#include "video/VideoSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = fuzz::Scratch::Get().Write("input.mp4", fuzz::Bytes(data, size));
  {
    fuzz::FreshWorld fresh;
    video::VideoSystem::Get().SetLockstep(true);
    auto* player = fresh.world().CreateObject("Video")->AddComponent<video::VideoPlayer>();
    player->SetUrl(file);
    player->Play();
    // A third of a second: the preparation, the first pictures and the queue behind them.
    fresh.Frames(20);
    if (player->isPrepared()) {
      const int w = player->width(), h = player->height();
      if (w <= 0 || h <= 0 || std::max(w, h) > video::VideoLimits::kMaxLongSide ||
          std::min(w, h) > video::VideoLimits::kMaxShortSide)
        fuzz::Scratch::Fail("a prepared video breaks the size bounds");
      if (!(player->length() > 0) || player->length() > video::VideoLimits::kMaxSeconds)
        fuzz::Scratch::Fail("a prepared video breaks the length bound");
      if (player->texture()->image().rgba.size() != size_t(w) * size_t(h) * 4)
        fuzz::Scratch::Fail("the picture's bytes do not match its size");
    }
  }
  return 0;
}
