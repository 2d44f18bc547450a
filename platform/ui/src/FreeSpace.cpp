/*
 * Finds a place for a box among taken rectangles. The preferred spot, clamped into the area, wins
 * outright if free; otherwise a grid scan keeps the free candidate nearest to the unclamped
 * preference. The result is empty when the box does not fit, the step is not positive, or no tried
 * place is free.
 */
#include "ui/FreeSpace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

// The comparisons are strict, so rectangles that merely share an edge do not overlap and boxes may
// sit flush.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

std::optional<engine::Vec2> FindFreeSpot(engine::Vec2 size, const Rect& area, const std::vector<Rect>& taken,
                                         engine::Vec2 preferred, float step) {
  // Also guards the clamps below, whose low bound must not exceed the high one; `!(step > 0)`
  // catches NaN too.
  if (size.x <= 0 || size.y <= 0 || size.x > area.w || size.y > area.h || !(step > 0)) return std::nullopt;
  auto free = [&](const Rect& candidate) {
    return std::none_of(taken.begin(), taken.end(), [&](const Rect& t) { return Overlaps(candidate, t); });
  };
  // The preferred place itself (kept inside the area) comes before the grid's.
  const engine::Vec2 kept{std::clamp(preferred.x, area.x, area.xMax() - size.x),
                          std::clamp(preferred.y, area.y, area.yMax() - size.y)};
  if (free({kept.x, kept.y, size.x, size.y})) return kept;
  // Width 100, size 30, step 20: floor(70 / 20) + 1 = 4 columns at 0, 20, 40 and 60, then the
  // flush one at 70.
  const int columns = static_cast<int>(std::floor((area.w - size.x) / step)) + 1;
  const int rows = static_cast<int>(std::floor((area.h - size.y) / step)) + 1;
  std::optional<engine::Vec2> best;
  float bestDistance = std::numeric_limits<float>::max();
  // The last column and row sit flush with the area's far edges, so a place against them counts.
  for (int r = 0; r <= rows; ++r) {
    const float y = r < rows ? area.y + r * step : area.yMax() - size.y;
    for (int c = 0; c <= columns; ++c) {
      const float x = c < columns ? area.x + c * step : area.xMax() - size.x;
      const float dx = x - preferred.x, dy = y - preferred.y;
      const float d = dx * dx + dy * dy;
      if (d >= bestDistance) continue;
      if (free({x, y, size.x, size.y})) {
        best = engine::Vec2{x, y};
        bestDistance = d;
      }
    }
  }
  return best;
}

}  // namespace ui
