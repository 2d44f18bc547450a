/*
 * Computes rectangles from anchors, pivot, position and size, and solves the same rule backwards
 * when an edge is set or the object moves to another parent. Compute holds the rule; the other
 * methods change anchoredPosition and sizeDelta to suit it. SetLayout stores a finished layout,
 * which SetParentKeepingRect needs from both the object and its new parent.
 */
#include "ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"

namespace ui {

using engine::Vec2;

Rect Affine2::Apply(const Rect& r) const {
  Vec2 a = Apply(r.min()), b = Apply(r.max());
  // A mirrored scale swaps the corners; keep the rectangle's size positive.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect Affine2::Inverse(const Rect& r) const {
  Vec2 a = Inverse(r.min()), b = Inverse(r.max());
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// sizeDelta is added to the span between the anchors. In a parent 100 wide, anchors and pivot at
// 0.5, position 10 and sizeDelta 20 put the pivot at 60 and the rectangle at 50 to 70. With
// anchors 0 and 1, position 0 and sizeDelta -20 it covers 10 to 90.
Rect RectTransform::Compute(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                            Vec2 sizeDelta) {
  Vec2 a0 = parent.min() + anchorMin * parent.size();
  Vec2 a1 = parent.min() + anchorMax * parent.size();
  Vec2 size = (a1 - a0) + sizeDelta;
  Vec2 pivotAt = a0 + (a1 - a0) * pivot + anchoredPosition;
  Vec2 min = pivotAt - size * pivot;
  return {min.x, min.y, size.x, size.y};
}

// Moves the lower edges and leaves the upper ones in place. With pivot 0.5 a move of 10 takes 10
// off the size and shifts the position by 5, so the far edge stays put.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 move = v - offsetMin();
  sizeDelta -= move;
  anchoredPosition += move * (Vec2(1, 1) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 move = v - offsetMax();
  sizeDelta += move;
  // The pivot point shifts by its share of the growth, which holds the lower edges still.
  anchoredPosition += move * pivot;
}

void RectTransform::StretchOverParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

void RectTransform::SetLayout(const Rect& rect, const Affine2& spaceToScreen) {
  rect_ = rect;
  spaceToScreen_ = spaceToScreen;
  screenRect_ = spaceToScreen.Apply(rect);
  laidOut_ = true;
}

void RectTransform::SetParentKeepingRect(engine::GameObject* newParent) {
  RectTransform* parentRt = newParent ? newParent->GetComponent<RectTransform>() : nullptr;
  // The conversion goes through screen space, so without a finished layout on both sides only the
  // plain move is possible.
  if (!parentRt || !parentRt->laidOut() || !laidOut_) {
    engine::Log::Warning("RectTransform: '" + gameObject().name() +
                         "' moved without a laid-out parent; its rectangle may change");
    gameObject().SetParent(newParent, false);
    return;
  }
  // The rectangle we must keep, in the new parent's own space (with our scale still on).
  Rect u = parentRt->spaceToScreen().Inverse(screenRect_);
  Vec2 scale(gameObject().localScale().x, gameObject().localScale().y);
  Vec2 pivotAt = u.min() + pivot * u.size();
  // sizeDelta describes the unscaled size, so a width of 50 at scale 2 becomes 25. The absolute
  // value suits mirrored objects, and a zero scale cannot be divided out.
  Vec2 size = {scale.x != 0 ? u.w / std::abs(scale.x) : u.w, scale.y != 0 ? u.h / std::abs(scale.y) : u.h};
  const Rect& pr = parentRt->rect();
  Vec2 a0 = pr.min() + anchorMin * pr.size();
  Vec2 a1 = pr.min() + anchorMax * pr.size();
  // Compute solved for its last two arguments, against the new parent's rectangle.
  sizeDelta = size - (a1 - a0);
  anchoredPosition = pivotAt - (a0 + (a1 - a0) * pivot);
  gameObject().SetParent(newParent, false);
}

REGISTER_COMPONENT(RectTransform);

}  // namespace ui

bool engine::FieldIO<ui::RectOffsetField>::Read(const Json& j, ui::RectOffsetField& v, ReadContext& c) {
  engine::Vec2 value;
  // A value that cannot be read leaves the owner untouched. Otherwise the setter works with the
  // pivot as it stands at that moment.
  if (!FieldIO<engine::Vec2>::Read(j, value, c)) return false;
  if (v.max)
    v.owner->SetOffsetMax(value);
  else
    v.owner->SetOffsetMin(value);
  return true;
}

engine::OrderedJson engine::FieldIO<ui::RectOffsetField>::Write(const ui::RectOffsetField& v, WriteContext& c) {
  return FieldIO<engine::Vec2>::Write(v.max ? v.owner->offsetMax() : v.owner->offsetMin(), c);
}
