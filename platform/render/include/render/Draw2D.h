// The screen-space draw list: textured, tinted quads in pixels (origin top left),
// drawn in order after the 3D scene. Interface widgets, text and the screen fader
// fill it each frame; the renderer draws and clears it.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "render/Image.h"

namespace render {

struct Quad2D {
  float x = 0, y = 0, w = 0, h = 0;  // pixels, top-left corner and size
  engine::Color color;                 // tint, multiplied with the texture
  TexturePtr texture;                  // none: a plain colour
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // texture coordinates (v down)
  // Filled fraction (images with a fill): 0..1 of the quad is drawn.
  enum class Fill { None, Horizontal, Radial360 } fill = Fill::None;
  float fillAmount = 1;
  // Clip rectangle in pixels; w <= 0 means none.
  float clipX = 0, clipY = 0, clipW = 0, clipH = 0;
  // Turn about the shape's centre, radians, clockwise on screen (the clip applies before it).
  float angle = 0;
  // This quad's rectangle inside the shape it is a piece of (a nine-slice picture), in the
  // shape's 0..1 coordinates: the radial fill and the turn follow the whole shape.
  float part0x = 0, part0y = 0, part1x = 1, part1y = 1;
};

class DrawList2D {
 public:
  void Add(const Quad2D& q) { quads_.push_back(q); }
  const std::vector<Quad2D>& quads() const { return quads_; }
  void Clear() { quads_.clear(); }
  size_t size() const { return quads_.size(); }

 private:
  std::vector<Quad2D> quads_;
};

}  // namespace render
