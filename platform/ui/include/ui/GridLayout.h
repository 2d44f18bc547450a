// Places the shown children of its object in a grid of equal cells, row by row from the
// top left, so designer files need not position each level button by hand.
// columns 0: as many as fit the rectangle's width. Each child's RectTransform is set
// (top-left anchors and pivot, position and size) on every layout.
#pragma once

#include "engine/Component.h"
#include "ui/Rect.h"

namespace ui {

class GridLayout : public engine::Component {
  ENGINE_COMPONENT(GridLayout)
 public:
  engine::Vec2 cellSize{100, 100};
  engine::Vec2 spacing{0, 0};
  engine::Vec2 padding{0, 0};  // left and top
  int columns = 0;

  // Positions the children inside a rectangle of `size` (canvas units).
  void Arrange(engine::Vec2 size);

  template <class V>
  void VisitFields(V& v) {
    v("cellSize", cellSize);
    v("spacing", spacing);
    v("padding", padding);
    v("columns", columns);
  }
};

}  // namespace ui
