// Records every level try into a replay (ReplayFile.h): from the gameplay scene's fresh
// start of a level (a checkpoint hop goes on with the same try) to its outcome. It keeps
// the real time of each frame and, at the end of each frame, compares the course's three
// buttons and the pause and briefing panels with the frame before; a change becomes an
// input with its frame and physics step. The outcome writes "<level>-last.replay" and, for
// the best win of the level (stars, then time), "<level>-best.replay", through the
// background writer. Nothing is recorded while a replay plays.
//
// It lives on the process's replay object (Install), which survives scene loads.
#pragma once

#include <map>
#include <optional>

#include "engine/Component.h"
#include "engine/Event.h"
#include "gameplay/replay/ReplayFile.h"

namespace replay {

class ReplayRecorder : public engine::Component {
  ENGINE_COMPONENT(ReplayRecorder)
 public:
  // The process's recorder (made once, with the best replays already on disk read in).
  static ReplayRecorder* Install();
  static ReplayRecorder* Find();

  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  bool recording() const { return recording_; }
  // The last finished try and the best win of a level, as written.
  const std::optional<Replay>& last() const { return last_; }
  const Replay* best(int level) const;
  // Scaled seconds since the try being recorded began (a ghost runs on this clock).
  double tryTime() const;

 private:
  void SceneChanged();
  void Begin();
  void Finish(Outcome outcome);
  void Event(Input input, bool down);
  void SamplePose();
  // Scaled seconds between two of the soldier's poses kept for a ghost.
  static constexpr float kPoseEvery = 1.0f / 30;

  bool recording_ = false;
  Replay rec_;
  std::uint32_t frame_ = 0, steps_ = 0;
  bool held_[kButtonCount] = {false, false, false};
  bool pauseShown_ = false, briefShown_ = false;
  int landings_ = 0, perfect_ = 0;
  double startTime_ = 0;
  std::optional<Replay> last_;
  std::map<int, Replay> best_;
  bool subscribed_ = false;
};

}  // namespace replay
