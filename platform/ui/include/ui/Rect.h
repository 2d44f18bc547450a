// Screen rectangles. Pixels (and canvas units) have their origin at the top left,
// x to the right and y downwards, as in the window and the 2D draw list.
#pragma once

#include "engine/Math.h"

namespace ui {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size

  float xMax() const { return x + w; }
  float yMax() const { return y + h; }
  engine::Vec2 min() const { return {x, y}; }
  engine::Vec2 max() const { return {x + w, y + h}; }
  engine::Vec2 size() const { return {w, h}; }
  engine::Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  // Edges included on the top-left side, excluded on the bottom-right one, so two
  // rectangles that share an edge never both claim a point.
  bool Contains(engine::Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The overlap of two rectangles (empty: zero size).
inline Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
  float x1 = a.xMax() < b.xMax() ? a.xMax() : b.xMax();
  float y1 = a.yMax() < b.yMax() ? a.yMax() : b.yMax();
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace ui
