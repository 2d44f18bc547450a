// Where the sun's shadow map lies: an orthographic box along the light that holds the
// camera's view out to a distance, with room towards the light for casters outside it.
#pragma once

#include "engine/Math.h"
#include "render/Renderer.h"

namespace render {

// World to the map's clip space for light travelling along `lightDirection` (unit),
// covering the part of the view `viewProjection` (whose near plane is `nearPlane`, field
// of view `fovDegrees`, aspect `aspect`) that lies within `distance` of the eye at
// `eye`. The box moves in whole texels, so a moving camera does not make edges crawl.
engine::Mat4 FitShadowBox(const engine::Mat4& view, float fovDegrees, float aspect, float nearPlane, float distance,
                          const engine::Vec3& lightDirection);

}  // namespace render
