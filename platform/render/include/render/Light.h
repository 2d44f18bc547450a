// A directional light: its rays run along its object's forward axis (+z). The first
// active light lights the scene, with the render system's ambient term added. With
// `shadows` it casts them from the meshes that cast onto those that receive, within
// `shadowDistance` metres of the camera (one shadow map).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace render {

class Light : public engine::Component {
  ENGINE_COMPONENT(Light)
 public:
  engine::Color color = engine::Color::White();
  float intensity = 1.0f;
  bool shadows = false;
  // The share of this light a shadow takes away (0 none, 1 all: only ambient is left).
  float shadowStrength = 0.6f;
  float shadowDistance = 40.0f;

  template <class V>
  void VisitFields(V& v) {
    v("color", color);
    v("intensity", intensity);
    v("shadows", shadows);
    v("shadowStrength", shadowStrength);
    v("shadowDistance", shadowDistance);
  }

  // The direction the light travels, in world space (unit length).
  engine::Vec3 direction() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace render
