// The pictures of a demo clip: an RGBA canvas drawn frame by frame.
#pragma once

#include <cstdint>
#include <vector>

#include "AdClip.h"

namespace videogen {

class Painter {
 public:
  explicit Painter(const ClipPlan& plan);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Draws frame `index` (time index / fps) into the canvas; rows top to bottom, RGBA
  // (a few bytes of slack follow the last row).
  const std::vector<std::uint8_t>& Draw(int index);

 private:
  struct Font;
  void Fill(Rgb top, Rgb bottom);
  void Disc(float cx, float cy, float r, Rgb c, float alpha);
  void Square(float cx, float cy, float half, float angle, Rgb c, float alpha);
  void Text(const std::string& text, float centreY, float pixelHeight, Rgb c);
  void Blend(int x, int y, Rgb c, float alpha);

  ClipPlan spec_;
  std::vector<std::uint8_t> rgba_;
  Font* font_ = nullptr;
};

}  // namespace videogen
