// Where the sun's shadow map lies: an orthographic box along the light that holds the
// camera's view out to a distance, with room towards the light for casters outside it.
#pragma once

#include "engine/Math.h"
#include "render/Renderer.h"

namespace render {

// The box a map was last drawn for, kept between frames. The box is fitted with some room
// around the view and kept while the view stays inside it, so a camera gliding along the
// course redraws the map now and then instead of every frame.
struct ShadowBox {
  bool valid = false;
  engine::Vec3 direction{0, 0, 0};
  // In the light's view: the square's centre and half side, and the depth range held.
  engine::Vec2 centre{0, 0};
  float half = 0;
  float nearZ = 0, farZ = 0;
  engine::Mat4 lightViewProjection{1.0f};
};

// World to the map's clip space for light travelling along `lightDirection` (unit),
// covering the part of the view `view` (near plane `nearPlane`, field of view
// `fovDegrees`, aspect `aspect`) that lies within `distance` of the eye. `kept` is the
// box of the previous frame: returned again while it still holds the view, otherwise
// fitted afresh (and remembered). The box moves in whole texels, so a moving camera does
// not make edges crawl.
engine::Mat4 FitShadowBox(const engine::Mat4& view, float fovDegrees, float aspect, float nearPlane, float distance,
                          const engine::Vec3& lightDirection, ShadowBox& kept);

}  // namespace render
