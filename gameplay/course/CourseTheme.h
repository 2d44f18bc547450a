// A gameplay background theme's lighting: placed on the theme's root object, it gives the
// scene its sky colour (the camera's clear colour), the sun's colour and strength and the
// ambient light while the theme is shown. The scenery itself is the theme's own meshes.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

class CourseTheme : public engine::Component {
  ENGINE_COMPONENT(CourseTheme)
 public:
  engine::Color SkyColor{0.55f, 0.77f, 0.93f, 1.0f};
  engine::Color LightColor = engine::Color::White();
  float LightIntensity = 1.0f;
  engine::Color AmbientColor{0.35f, 0.35f, 0.4f, 1.0f};

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void VisitFields(V& v) {
    v("SkyColor", SkyColor);
    v("LightColor", LightColor);
    v("LightIntensity", LightIntensity);
    v("AmbientColor", AmbientColor);
  }

 private:
  // The ambient term belongs to the renderer, which outlives the scene: it is handed back
  // when the theme goes (the camera and the sun go with the scene).
  engine::Color previousAmbient_{0.35f, 0.35f, 0.4f, 1.0f};
  bool applied_ = false;
};
