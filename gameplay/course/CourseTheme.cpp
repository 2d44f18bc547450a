#include "gameplay/course/CourseTheme.h"

#include "engine/Registry.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/RenderSystem.h"

REGISTER_COMPONENT(CourseTheme);

void CourseTheme::OnEnable() {
  render::RenderSystem& rs = render::RenderSystem::Get();
  if (render::Camera* camera = rs.mainCamera()) camera->backgroundColor = SkyColor;
  if (render::Light* sun = rs.mainLight()) {
    sun->color = LightColor;
    sun->intensity = LightIntensity;
  }
  if (!applied_) previousAmbient_ = rs.ambient;
  rs.ambient = AmbientColor;
  applied_ = true;
}

void CourseTheme::OnDisable() {
  if (!applied_) return;
  if (render::RenderSystem* rs = render::RenderSystem::Find()) rs->ambient = previousAmbient_;
  applied_ = false;
}
