// Renders a viewed replay into a video file: after each frame, the picture drawn is kept
// for as long as the viewing shows it (its recorded time, stretched in the slow motion),
// at 30 pictures a second of video. Needs a window (xvfb-run -a works). The encoding and
// the file's writes run on a worker thread; Finish waits for them.
#pragma once

#include <memory>
#include <string>

namespace replay {

class ReplayVideo {
 public:
  static constexpr int kFps = 30;

  explicit ReplayVideo(std::string path);
  ~ReplayVideo();
  void Frame();  // after each frame of the viewing
  // Ends the file; false with the reason when it could not be made.
  bool Finish(std::string& error);
  long long pictures() const;
  const std::string& codecName() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace replay
