// A widget's rectangle for a screen taller than wide. A layout is made for landscape in
// its RectTransform; this component, beside it, holds the portrait values and puts them
// in place at creation when the screen is in portrait (a game's orientation is fixed
// for the run, so it is chosen once; code may then move the rectangle as usual).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace ui {

class PortraitRect : public engine::Component {
  ENGINE_COMPONENT(PortraitRect)
 public:
  engine::Vec2 anchorMin{0.5f, 0.5f};
  engine::Vec2 anchorMax{0.5f, 0.5f};
  engine::Vec2 pivot{0.5f, 0.5f};
  engine::Vec2 anchoredPosition{0, 0};
  engine::Vec2 sizeDelta{100, 100};

  template <class V>
  void VisitFields(V& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
  }

  // Whether the interface's screen is taller than wide.
  static bool ScreenIsPortrait();

  void Awake() override;
};

}  // namespace ui
