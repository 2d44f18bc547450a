// A perspective camera looking along its object's forward axis (+z), y up. The first
// active camera draws the frame; it clears to its background colour first, or, with a
// sky colour, paints a gradient from the background colour at the horizon to the sky
// colour overhead. Haze fades what it sees towards the haze colour with distance.
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace render {

class Camera : public engine::Component {
  ENGINE_COMPONENT(Camera)
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  engine::Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  // Overhead colour of the sky gradient; a zero alpha keeps the flat background.
  engine::Color skyColor = engine::Color::Clear();
  // Haze: surfaces fade towards hazeColor from hazeStart to hazeEnd metres away, by at
  // most hazeDensity (0: none).
  engine::Color hazeColor{0.75f, 0.82f, 0.9f, 1.0f};
  float hazeStart = 40.0f;
  float hazeEnd = 400.0f;
  float hazeDensity = 0.0f;

  template <class V>
  void VisitFields(V& v) {
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("backgroundColor", backgroundColor);
    v("skyColor", skyColor);
    v("hazeColor", hazeColor);
    v("hazeStart", hazeStart);
    v("hazeEnd", hazeEnd);
    v("hazeDensity", hazeDensity);
  }

  // The camera that draws: the first active and enabled one; nothing when none.
  static Camera* main();

  // World to view space (view space looks along -z, x right, y up).
  engine::Mat4 ViewMatrix() const;
  engine::Mat4 ProjectionMatrix(float aspect) const;
  // Pixels from the top left of a screen of `screen` size, and the depth in front of the
  // camera; nothing for points behind it.
  std::optional<engine::Vec3> WorldToScreenPoint(const engine::Vec3& world, engine::Vec2 screen) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace render
