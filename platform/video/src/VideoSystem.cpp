/*
 * Keeps the list of videos that need stepping, advances each once a frame by the unscaled frame
 * time, and joins the workers that players have retired.
 */
#include "video/VideoSystem.h"

#include <algorithm>

#include "DecodeWorker.h"
#include "video/VideoPlayer.h"

namespace video {

VideoSystem::~VideoSystem() { detail::JoinRetired(true); }

size_t VideoSystem::RetiredWorkers() { return detail::RetiredCount(); }

VideoSystem& VideoSystem::Get() { return engine::World::Get().GetOrAddSystem<VideoSystem>(); }

void VideoSystem::Track(VideoPlayer& p) {
  for (auto& ref : active_)
    if (ref.get() == &p) return;
  active_.emplace_back(&p);
}

void VideoSystem::PreUpdate() {
  // Comes before the early return, because retired workers can remain when no video is active.
  detail::JoinRetired(false);
  if (active_.empty()) return;
  const double seconds = engine::World::Get().unscaledDeltaTime();
  // A handler may start, stop or destroy videos: go over the list as it was.
  const auto players = active_;
  for (const auto& ref : players)
    if (VideoPlayer* p = ref.get()) p->Advance(seconds, lockstep_);
  // Runs after the players have advanced, so those that became idle this frame leave at once,
  // along with destroyed ones.
  std::erase_if(active_, [](const engine::Ref<VideoPlayer>& ref) {
    const VideoPlayer* p = ref.get();
    return !p || p->idle();
  });
}

}  // namespace video
