// The frame loop's own timing, for comparing builds: with TROOPER_FRAME_TIMES set, the
// loop logs how long the frames of each scene took ("Frame loop in GamePlay: ...") when
// the scene changes and when the loop ends.
#pragma once

#include <chrono>
#include <string>

namespace engine::detail {

class FrameTimes {
 public:
  FrameTimes();
  void Begin() { start_ = std::chrono::steady_clock::now(); }
  // After a frame; true when the active scene changed with it (`scene` names the new one).
  bool End();
  // Logs the last scene's figures.
  void Finish();
  const std::string& scene() const { return scene_; }

 private:
  void Report() const;
  bool on_ = false;
  std::string scene_;
  std::chrono::steady_clock::time_point start_{};
  long long frames_ = 0;
  double totalMs_ = 0, worstMs_ = 0;
};

}  // namespace engine::detail
