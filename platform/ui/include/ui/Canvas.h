// A screen-space canvas: the root of a tree of widgets, covering the whole window.
//
// With ScaleWithScreenSize the canvas is laid out in units of a reference resolution:
// the scale factor goes from the width ratio (match 0) to the height ratio (match 1),
// interpolated in log space, so a 1280x720 layout fills 1920x1080 at scale 1.5.
// Canvases draw in order of sortingOrder, then the active scene's before the ones that
// survive scene loads, then in hierarchy order; later ones are on top.
//
// A canvas inside another one is part of it, unless it sets overrideSorting: then its
// widgets keep their place in the parent's layout but draw (and take touches) in its own
// sortingOrder's place, so a dialogue of a scene can stand above canvases that stand
// above the rest of that scene.
#pragma once

#include <array>
#include <span>

#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"

namespace ui {

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
inline constexpr std::array<engine::EnumName<CanvasScaleMode>, 2> kCanvasScaleModeNames{{
    {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
    {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"},
}};
constexpr std::span<const engine::EnumName<CanvasScaleMode>> EnumNames(CanvasScaleMode) {
  return kCanvasScaleModeNames;
}

class Canvas : public engine::Component {
  ENGINE_COMPONENT(Canvas)
 public:
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  engine::Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;  // 0: match the width, 1: the height
  float scaleFactor = 1;            // ConstantPixelSize: pixels per unit
  int sortingOrder = 0;
  bool overrideSorting = false;  // only for a canvas inside another one

  // Pixels per canvas unit for a window of this size.
  float ScaleFor(engine::Vec2 screenSize) const;
  static float ScaleWithScreen(engine::Vec2 screenSize, engine::Vec2 reference, float match);

  template <class V>
  void VisitFields(V& v) {
    v("scaleMode", scaleMode);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("scaleFactor", scaleFactor);
    v("sortingOrder", sortingOrder);
    v("overrideSorting", overrideSorting);
  }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ui
