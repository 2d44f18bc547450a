// The moments a README picture is taken at (--screenshot-at): a windowed run follows the
// wall clock, so the picture is taken when the game shows what it must, not after a
// fixed time.
#pragma once

#include <string>
#include <string_view>

namespace app {

enum class ScreenshotMoment {
  None,
  MainMenu,       // "menu": the main menu settled on screen
  Flip,           // "flip": the soldier upside down in mid-air (the run makes the flip)
  LevelComplete,  // "level-complete": the level-complete panel, its stars and coins counted
};

// The moment named `name`; false for a name that is none of them.
bool ParseScreenshotMoment(std::string_view name, ScreenshotMoment& out);
std::string_view ScreenshotMomentName(ScreenshotMoment moment);

// Watches the frames for one moment.
class MomentWatch {
 public:
  explicit MomentWatch(ScreenshotMoment moment) : moment_(moment) {}
  // Call after each frame: true on the frame to take the picture of.
  bool Reached();

 private:
  // True once `shown` has held for `seconds` of real time.
  bool HeldFor(bool shown, double seconds);

  ScreenshotMoment moment_;
  double since_ = -1;
  int jumpFrames_ = 0;  // frames the flip picture's jump button has been held
};

}  // namespace app
