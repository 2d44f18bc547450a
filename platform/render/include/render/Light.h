// A directional light: its rays run along its object's forward axis (+z). The first
// active light lights the scene, with the render system's ambient term added.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace render {

class Light : public engine::Component {
  ENGINE_COMPONENT(Light)
 public:
  engine::Color color = engine::Color::White();
  float intensity = 1.0f;

  template <class V>
  void VisitFields(V& v) {
    v("color", color);
    v("intensity", intensity);
  }

  // The direction the light travels, in world space (unit length).
  engine::Vec3 direction() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace render
