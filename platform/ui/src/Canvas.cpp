#include "ui/Canvas.h"

#include <cmath>
#include <utility>

#include "engine/Registry.h"
#include "ui/UiSystem.h"

namespace ui {

float Canvas::ScaleWithScreen(engine::Vec2 screen, engine::Vec2 reference, float match) {
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  // Interpolating the logarithms keeps the result between the two ratios in a way that
  // treats doubling and halving alike.
  float logW = std::log2(screen.x / reference.x);
  float logH = std::log2(screen.y / reference.y);
  float m = engine::Clamp01(match);
  return std::exp2(logW + (logH - logW) * m);
}

float Canvas::ScaleFor(engine::Vec2 screenSize) const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  // A layout made for one orientation keeps its units on a screen of the other: the
  // reference turns with the screen (1280x720 becomes 720x1280 in portrait).
  engine::Vec2 reference = referenceResolution;
  if ((screenSize.y > screenSize.x) != (reference.y > reference.x)) std::swap(reference.x, reference.y);
  return ScaleWithScreen(screenSize, reference, matchWidthOrHeight);
}

void Canvas::OnEnable() { UiSystem::Get().AddCanvas(this); }

void Canvas::OnDisable() {
  if (auto* ui = UiSystem::Find()) ui->RemoveCanvas(this);
}

REGISTER_COMPONENT(Canvas);

}  // namespace ui
