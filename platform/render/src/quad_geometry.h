// The corners of a 2D quad after its horizontal fill and clip rectangle are applied.
#pragma once

#include "render/Draw2D.h"

namespace render {

struct QuadVertex {
  float x, y;    // pixels
  float u, v;    // texture
  float lx, ly;  // place inside the whole shape, 0..1 (y down)
  float r, g, b, a;
  float fillMode, fillAmount;  // 1: radial (cut in the shader), 0: none
};

// Top left, top right, bottom right, bottom left. False when nothing of it is visible.
bool QuadCorners(const Quad2D& q, QuadVertex out[4]);

}  // namespace render
