// Base of the widgets that draw: a colour and whether the widget catches touches.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "render/Draw2D.h"
#include "ui/Rect.h"

namespace ui {

class RectTransform;

// What the layout pass hands a widget to draw itself.
struct DrawContext {
  Rect rect;              // window pixels
  float alpha = 1;        // the groups' opacity above the widget, multiplied
  float pixelScale = 1;   // pixels per canvas unit (canvas scale times local scales)
};

class Graphic : public engine::Component {
 public:
  // Named for references to "any drawing widget" in designer files.
  static constexpr std::string_view TypeName = "Graphic";

  engine::Color color = engine::Color::White();
  bool raycastTarget = true;  // catches touches (when the groups above let it)

  // Multiplied with `color`; buttons and sliders set it to show their state.
  engine::Color tint = engine::Color::White();

  // The colour to draw with under groups of opacity `alpha`.
  engine::Color DrawColor(float alpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
  }

  // Adds this widget's quads for one frame.
  virtual void Populate(const DrawContext& ctx, render::DrawList2D& out) = 0;

 protected:
  template <class V>
  void VisitGraphicFields(V& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
  }
};

}  // namespace ui
