// Plays a replay again in the gameplay scene: sets the session record as the try found
// it, loads the scene, restores the frame clock of the try's first frame, and then gives
// every frame its recorded real time, the buttons their recorded states (before the frame
// reads them) and the panels the player's recorded actions (in the frame's input phase).
// At the last recorded frame it compares the outcome, the landing grades and the state
// hash with the recorded ones.
//
// Check plays as fast as frames come (the headless check). View is for a person: the app
// paces the frames by their recorded time (PaceSeconds), the last seconds before the end in
// slow motion; ReplayViewing adds the second camera, the REPLAY mark and the skip button.
// While a replay plays, the session counts nothing (GameManager::ReplayRun) and the keys
// and on-screen buttons of the course do nothing.
#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "gameplay/replay/ReplayFile.h"

namespace replay {

class ReplayPlayback : public engine::Component {
  ENGINE_COMPONENT(ReplayPlayback)
 public:
  enum class Mode { Check, View };
  // Real seconds before the end that a viewing shows in slow motion, and its speed.
  static constexpr double kSlowSeconds = 3.0;
  static constexpr double kSlowSpeed = 0.3;

  struct Result {
    bool done = false;
    std::optional<Outcome> outcome;  // none: the try had not ended at the last frame
    std::vector<Grade> grades;
    std::array<std::uint8_t, 32> hash{};
    bool outcomeMatched = false, gradesMatched = false, hashMatched = false;
    std::string divergence;  // the first input whose physics step differed, if one did
    bool exact() const { return done && outcomeMatched && gradesMatched && hashMatched; }
  };

  // Starts playing `r` (the scene loads at the start of the next frame). Null when a
  // replay is playing already.
  static ReplayPlayback* Play(Replay r, Mode mode);
  // The replay that is playing (or viewed to its end and still on screen), if any.
  static ReplayPlayback* Active();

  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  const Replay& replay() const { return replay_; }
  Mode mode() const { return mode_; }
  // The recorded frame running now (or about to); frames() once all have run.
  std::uint32_t frame() const { return next_; }
  bool finished() const { return result_.done; }
  // The viewing has ended (the panel is back) or the replay was left.
  bool over() const { return stage_ == Stage::Over; }
  const Result& result() const { return result_; }
  // The recorded frames from here on are the slow-motion window of a viewing.
  std::uint32_t slowFrom() const { return slowFrom_; }
  bool inSlowMotion() const;
  // Real seconds the app should give the frame that just ran (View), 0 when skipping.
  double PaceSeconds() const;
  // After the recorded frames, each frame takes 1/60 s instead of the clock's time (a video
  // rendered faster or slower than real time still shows the end at its speed).
  void SetSteadyTail(bool steady) { steadyTail_ = steady; }
  // Runs the rest without pacing or slow motion.
  void Skip() { skipping_ = true; }
  bool skipping() const { return skipping_; }
  // A viewing is over (the panel is back): the session and keys are as before it.
  void EndViewing();

  // Input phase of a frame (called by the playback's system).
  void ApplyPanelActions();

 private:
  enum class Stage { Loading, Playing, Over };
  void FrameBegins();
  void SceneChanged();
  void ApplyButtons(std::uint32_t frame);
  void Finish();

  Replay replay_;
  Mode mode_ = Mode::Check;
  Stage stage_ = Stage::Loading;
  std::uint32_t next_ = 0, steps_ = 0, slowFrom_ = 0;
  bool ranRecorded_ = false;  // this frame played a recorded frame (not the tail after them)
  std::size_t buttonCursor_ = 0, panelCursor_ = 0, stepCursor_ = 0;
  int landings_ = 0, perfect_ = 0;
  bool skipping_ = false;
  bool steadyTail_ = false;
  Result result_;
  double lastPace_ = 0;
};

}  // namespace replay
