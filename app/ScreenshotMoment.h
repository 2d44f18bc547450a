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
  Landing,        // "landing": a landing's grade at the soldier
  Crash,          // "crash": the ragdoll in the crash's slow motion, the camera pushed in (the run crashes itself)
  RingGreen,      // "ring-green": the soldier in the air inside the landing window, his ring green
  Sag,            // "sag": the trampoline's mat pressed in under the soldier, at or near its deepest
  Aim,            // "aim": the jump held, the soldier leaning into a push, the aim guide's marker on the course
  ResetConfirm,   // "reset-confirm": the main menu's reset question (the run taps Reset)
  Store,          // "store": the coin store over the main menu (the run opens it)
  LevelSelect,    // "level-select": the level selection settled, the won levels' stars on their buttons
  Replay,         // "replay": a viewed replay in its slow motion, seen by the side camera (with --replay FILE)
  Ghost,          // "ghost": the best win's ghost beside the live soldier, both in the air
};

// The moment named `name`; false for a name that is none of them.
bool ParseScreenshotMoment(std::string_view name, ScreenshotMoment& out);
std::string_view ScreenshotMomentName(ScreenshotMoment moment);
// Every moment's name, comma separated, for the usage text and its errors.
std::string ScreenshotMomentNames();

// The trampoline's dent frame by frame, for the sag picture. A bounce presses the mat in
// for a few frames only, and its surface follows the springs with a lag, so the frame to
// take is the one on which the dent, deep enough to see, stops deepening quickly: its
// growth fell below kSlowing of the frame before (the mat at or near its deepest, still
// going down, the soldier just above it) or stopped (a short press, taken just past its
// deepest).
class SagWatch {
 public:
  static constexpr float kVisibleDent = 0.08f;  // metres
  static constexpr float kSlowing = 0.5f;
  // The dent of this frame (0 while no mat is under the soldier); true on the picture's frame.
  bool Next(float dent);

 private:
  float last_ = 0;
  float lastStep_ = 0;
};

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
  bool tapped_ = false;  // the menu pictures' one tap is made
  SagWatch sag_;
};

}  // namespace app
