/*
 * Places children in equal cells, row by row from the top left, overwriting their anchors, pivot,
 * position and size. Inactive children and those without a RectTransform take no cell.
 */
#include "ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "ui/RectTransform.h"

namespace ui {

void GridLayout::Arrange(engine::Vec2 size) {
  int cols = columns;
  if (cols <= 0) {
    float step = cellSize.x + spacing.x;
    // The last column needs no spacing after it, so one is added back: width 320, padding 10, cell
    // 100 and spacing 5 give 315 / 105 = 3 columns.
    cols = step > 0 ? static_cast<int>(std::floor((size.x - padding.x + spacing.x) / step)) : 1;
  }
  cols = std::max(cols, 1);
  int i = 0;
  for (const auto& child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    auto* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {padding.x + float(i % cols) * (cellSize.x + spacing.x),
                            padding.y + float(i / cols) * (cellSize.y + spacing.y)};
    rt->sizeDelta = cellSize;
    ++i;
  }
}

REGISTER_COMPONENT(GridLayout);

}  // namespace ui
