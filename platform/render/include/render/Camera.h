// A perspective camera looking along its object's forward axis (+z), y up. The first
// active camera draws the frame; it clears to its background colour first.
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

  template <class V>
  void VisitFields(V& v) {
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("backgroundColor", backgroundColor);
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
