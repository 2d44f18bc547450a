// A gameplay background theme's sky and light: placed on the theme's root object, it gives
// the scene its sky (the camera's colour at the horizon, a gradient up to SkyTopColor, the
// haze over the far scenery), the sun's colour, strength, direction and shadows and the
// ambient light while the theme is shown. The scenery itself is the theme's own meshes.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

class CourseTheme : public engine::Component {
  ENGINE_COMPONENT(CourseTheme)
 public:
  engine::Color SkyColor{0.55f, 0.77f, 0.93f, 1.0f};
  // Overhead; a zero alpha leaves the sky one flat colour.
  engine::Color SkyTopColor = engine::Color::Clear();
  engine::Color HazeColor{0.75f, 0.85f, 0.93f, 1.0f};
  float HazeStart = 30.0f;
  float HazeEnd = 260.0f;
  float HazeDensity = 0.0f;
  engine::Color LightColor = engine::Color::White();
  float LightIntensity = 1.0f;
  // The sun's rotation (degrees, as a scene object's); its rays run along its forward axis.
  engine::Vec3 SunAngles{50, 140, 0};
  float ShadowStrength = 0.55f;
  engine::Color AmbientColor{0.35f, 0.35f, 0.4f, 1.0f};

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void VisitFields(V& v) {
    v("SkyColor", SkyColor);
    v("SkyTopColor", SkyTopColor);
    v("HazeColor", HazeColor);
    v("HazeStart", HazeStart);
    v("HazeEnd", HazeEnd);
    v("HazeDensity", HazeDensity);
    v("LightColor", LightColor);
    v("LightIntensity", LightIntensity);
    v("SunAngles", SunAngles);
    v("ShadowStrength", ShadowStrength);
    v("AmbientColor", AmbientColor);
  }

 private:
  // The ambient term belongs to the renderer, which outlives the scene: it is handed back
  // when the theme goes (the camera and the sun go with the scene).
  engine::Color previousAmbient_{0.35f, 0.35f, 0.4f, 1.0f};
  bool applied_ = false;
};
