// The rectangle of a widget, placed inside its parent's rectangle.
//
// Coordinates run from the top left, y downwards. Anchors are fractions of the parent's
// rectangle: anchorMin (0, 0) is its top-left corner, anchorMax (1, 1) its bottom-right.
// The rectangle's size is the anchors' span plus sizeDelta; its pivot (a fraction of its
// own size) sits at the anchors' pivot point plus anchoredPosition. offsetMin / offsetMax
// are the distances of the rectangle's top-left / bottom-right corners from the anchors:
// with anchors 0..1 and both offsets zero it covers the parent exactly.
//
// The object's local scale (x, y) scales the rectangle and everything below it about its
// pivot; the object's 3D position and rotation play no part in the layout.
#pragma once

#include "engine/Component.h"
#include "engine/FieldsFwd.h"
#include "ui/Rect.h"

namespace ui {

class RectTransform;

// Scale-and-move from a layout space to window pixels.
struct Affine2 {
  engine::Vec2 scale{1, 1};
  engine::Vec2 offset{0, 0};
  engine::Vec2 Apply(engine::Vec2 p) const { return p * scale + offset; }
  engine::Vec2 Inverse(engine::Vec2 p) const {
    return {scale.x != 0 ? (p.x - offset.x) / scale.x : 0, scale.y != 0 ? (p.y - offset.y) / scale.y : 0};
  }
  Rect Apply(const Rect& r) const;
  Rect Inverse(const Rect& r) const;
  // This, after `inner` (inner runs first).
  Affine2 Then(const Affine2& inner) const { return {scale * inner.scale, inner.offset * scale + offset}; }
};

// Designer files may give the offsets instead of sizeDelta / anchoredPosition.
struct RectOffsetField {
  RectTransform* owner = nullptr;
  bool max = false;
};

class RectTransform : public engine::Component {
  ENGINE_COMPONENT(RectTransform)
 public:
  RectTransform() = default;

  engine::Vec2 anchorMin{0.5f, 0.5f};
  engine::Vec2 anchorMax{0.5f, 0.5f};
  engine::Vec2 pivot{0.5f, 0.5f};
  engine::Vec2 anchoredPosition{0, 0};
  engine::Vec2 sizeDelta{100, 100};

  engine::Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  engine::Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (engine::Vec2(1, 1) - pivot); }
  // Moves one corner; the other stays where it is.
  void SetOffsetMin(engine::Vec2 v);
  void SetOffsetMax(engine::Vec2 v);
  void SetAnchors(engine::Vec2 min, engine::Vec2 max) { anchorMin = min, anchorMax = max; }
  // Anchors 0..1 and both offsets zero: covers the parent.
  void StretchOverParent();

  // The rectangle inside a parent rectangle (both in the same units).
  static Rect Compute(const Rect& parent, engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot,
                      engine::Vec2 anchoredPosition, engine::Vec2 sizeDelta);
  Rect ComputeIn(const Rect& parent) const {
    return Compute(parent, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
  }

  // Results of the last layout (zero before the first one).
  // In canvas units, in the parent's space (the local scale not applied).
  const Rect& rect() const { return rect_; }
  // In window pixels, everything applied.
  const Rect& screenRect() const { return screenRect_; }
  // This rectangle's own space (where its children are laid out) to pixels.
  const Affine2& spaceToScreen() const { return spaceToScreen_; }
  bool laidOut() const { return laidOut_; }

  // Moves the object under `newParent` (which needs a laid-out RectTransform) and sets
  // anchoredPosition and sizeDelta so that it stays where it was on screen.
  void SetParentKeepingRect(engine::GameObject* newParent);

  template <class V>
  void VisitFields(V& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
    v("offsetMin", offsetMinField_);
    v("offsetMax", offsetMaxField_);
  }

  // Set by the layout pass.
  void SetLayout(const Rect& rect, const Affine2& spaceToScreen);

 private:
  RectOffsetField offsetMinField_{this, false};
  RectOffsetField offsetMaxField_{this, true};
  Rect rect_;
  Rect screenRect_;
  Affine2 spaceToScreen_;
  bool laidOut_ = false;
};

}  // namespace ui

template <>
struct engine::FieldIO<ui::RectOffsetField> {
  static bool Read(const Json& j, ui::RectOffsetField& v, ReadContext& c);
  static OrderedJson Write(const ui::RectOffsetField& v, WriteContext& c);
};
