// The video system of a world: moves every prepared or playing video on by the frame's
// real time, at the start of each frame, and joins the decoding threads of videos that
// were let go. Lockstep (for tests and tools on a manual clock): each frame waits for the
// decoding threads to have what that frame needs, so a run gives the same pictures and
// events whatever the machine's speed. Decoding still happens on the threads.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/World.h"

namespace video {

class VideoPlayer;

class VideoSystem : public engine::System {
 public:
  ~VideoSystem() override;
  // The current world's video system (created on first use).
  static VideoSystem& Get();

  bool lockstep() const { return lockstep_; }
  void SetLockstep(bool on) { lockstep_ = on; }

  void PreUpdate() override;
  // Videos being moved on (prepared, preparing or playing).
  size_t activeCount() const { return active_.size(); }
  // Decoding threads of videos let go that have not been joined yet (any world).
  static size_t RetiredWorkers();

 private:
  friend class VideoPlayer;
  void Track(VideoPlayer& p);

  std::vector<engine::Ref<VideoPlayer>> active_;
  bool lockstep_ = false;
};

}  // namespace video
