// Demo advertisement clips: a promoted game's colours, moving shapes and title, with a
// tone, encoded as MPEG-4 Part 2 video and AAC sound in an MP4 file (the index first, as
// files meant for download are). Every run writes the same bytes for the same plan.
#pragma once

#include <cstdint>
#include <string>

namespace videogen {

struct Rgb {
  std::uint8_t r, g, b;
};

struct ClipPlan {
  std::string title;     // drawn large in the middle; empty: no text
  std::string caption;   // a smaller line under it
  Rgb colour{40, 120, 220};
  int width = 480;       // even numbers (the picture is 4:2:0)
  int height = 270;
  int fps = 30;
  double seconds = 4;
  bool sound = true;     // a tone melody in the game's key
  double toneHz = 440;   // the melody's first note
  int variant = 0;       // moves the shapes so that clips of one game tell apart
};

// Writes the clip; false with the reason in `error`.
bool WriteAdClip(const std::string& path, const ClipPlan& plan, std::string& error);

}  // namespace videogen
