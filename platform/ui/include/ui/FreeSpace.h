// Finding room on screen for a widget that must not cover others (an advertisement beside a
// menu's buttons): the nearest free place to a preferred one, on a grid of `step` pixels.
#pragma once

#include <optional>
#include <vector>

#include "engine/Math.h"
#include "ui/Rect.h"

namespace ui {

// Whether two rectangles share more than an edge.
bool Overlaps(const Rect& a, const Rect& b);

// The top-left corner nearest `preferred` (that place itself when it is free) at which a rectangle of `size` lies inside `area`
// and meets none of `taken`; none when no such place exists on the grid.
std::optional<engine::Vec2> FindFreeSpot(engine::Vec2 size, const Rect& area, const std::vector<Rect>& taken,
                                         engine::Vec2 preferred, float step = 8);

}  // namespace ui
