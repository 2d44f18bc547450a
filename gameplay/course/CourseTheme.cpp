/*
 * Writes the theme's colours, haze and light into the main camera, main light and renderer on
 * enable; on disable only the renderer's ambient is put back. A missing camera or light is
 * skipped.
 */
#include "gameplay/course/CourseTheme.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/RenderSystem.h"

void CourseTheme::OnEnable() {
  render::RenderSystem& rs = render::RenderSystem::Get();
  if (render::Camera* camera = rs.mainCamera()) {
    camera->backgroundColor = SkyColor;
    camera->skyColor = SkyTopColor;
    camera->hazeColor = HazeColor;
    camera->hazeStart = HazeStart;
    camera->hazeEnd = HazeEnd;
    camera->hazeDensity = HazeDensity;
  }
  if (render::Light* sun = rs.mainLight()) {
    sun->color = LightColor;
    sun->intensity = LightIntensity;
    sun->gameObject().SetRotation(engine::QuatFromEuler(SunAngles));
    sun->shadowStrength = ShadowStrength;
  }
  // A second enable without a disable between must not save the theme's own ambient as the
  // previous one.
  if (!applied_) previousAmbient_ = rs.ambient;
  rs.ambient = AmbientColor;
  applied_ = true;
}

void CourseTheme::OnDisable() {
  if (!applied_) return;
  if (render::RenderSystem* rs = render::RenderSystem::Find()) rs->ambient = previousAmbient_;
  applied_ = false;
}
