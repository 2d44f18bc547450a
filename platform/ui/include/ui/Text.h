// A text widget: UTF-8 text laid out in its rectangle and drawn as glyph quads.
// `fontSize` is in canvas units (scaled to pixels with the canvas). The layout is redone
// only when the text, size, box or settings change; headless runs lay out as well.
// Unlike pictures, texts catch no touches unless raycastTarget is set: a label spread
// over a screen must not swallow the taps meant for the buttons beside it.
#pragma once

#include <string>

#include "ui/Graphic.h"
#include "ui/TextLayout.h"

namespace ui {

class Text : public Graphic {
  ENGINE_COMPONENT(Text)
 public:
  Text() {
    color = engine::Color(0.196f, 0.196f, 0.196f, 1);
    raycastTarget = false;
  }

  std::string text;
  float fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  float lineSpacing = 1;
  // An outline around every glyph, `outlineWidth` canvas units wide (0: none), so that
  // words stay readable over any background.
  float outlineWidth = 0;
  engine::Color outlineColor{0, 0, 0, 1};

  // The last layout, in pixels relative to the rectangle's top-left.
  const TextLayout& layout() const { return layout_; }
  // Lays out for a box of `box` pixels at `pixelScale` pixels per unit (cached).
  const TextLayout& LayoutFor(engine::Vec2 box, float pixelScale);

  void Populate(const DrawContext& ctx, render::DrawList2D& out) override;

  template <class V>
  void VisitFields(V& v) {
    VisitGraphicFields(v);
    v("text", text);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("horizontalOverflow", horizontalOverflow);
    v("lineSpacing", lineSpacing);
    v("outlineWidth", outlineWidth);
    v("outlineColor", outlineColor);
  }

 private:
  TextLayout layout_;
  std::string laidText_;
  TextSettings laidSettings_;
  engine::Vec2 laidBox_{-1, -1};
  bool laidOut_ = false;
};

}  // namespace ui
