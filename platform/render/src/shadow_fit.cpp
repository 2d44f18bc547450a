#include "shadow_fit.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace render {

namespace {
// How far beyond the view the box reaches towards the sun, for tall casters outside it.
constexpr float kCasterReach = 60.0f;
// Room around the view on each side of a fresh box, as a share of the view's size: a
// few metres at the game's distances, what the camera covers in a good part of a second.
constexpr float kRoom = 0.06f;
// A kept box more than this many times the side a fresh one would have (the camera came
// nearer) is fitted again, so the map does not stay coarser than it needs to.
constexpr float kMostOversize = 1.2f;
}  // namespace

engine::Mat4 FitShadowBox(const engine::Mat4& view, float fovDegrees, float aspect, float nearPlane, float distance,
                          const engine::Vec3& lightDirection, ShadowBox& kept) {
  using engine::Vec3;
  using engine::Vec4;
  const float farPlane = std::max(distance, nearPlane * 1.01f);
  const engine::Mat4 slice = glm::perspective(glm::radians(std::clamp(fovDegrees, 1.0f, 179.0f)),
                                              aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
  const engine::Mat4 toWorld = glm::inverse(slice * view);
  Vec3 corners[8];
  for (int i = 0; i < 8; ++i) {
    Vec4 p = toWorld * Vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
    corners[i] = Vec3(p) / p.w;
  }
  Vec3 dir = glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : Vec3(0, -1, 0);
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // A view from the origin along the light; the box is then found in its axes.
  const engine::Mat4 lightView = glm::lookAt(Vec3(0), dir, up);
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const Vec3& c : corners) {
    Vec3 p = Vec3(lightView * Vec4(c, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Whole texels on the map's face; the size is rounded up so it changes in steps too.
  const float need = std::max(hi.x - lo.x, hi.y - lo.y);
  const float room = need * kRoom;
  const float texel = std::max(std::ceil(need + 2 * room) / float(kShadowMapSize - 2), 1e-4f);
  const float extent = texel * float(kShadowMapSize);
  if (kept.valid && kept.direction == dir && lo.x >= kept.centre.x - kept.half && hi.x <= kept.centre.x + kept.half &&
      lo.y >= kept.centre.y - kept.half && hi.y <= kept.centre.y + kept.half && lo.z >= kept.farZ &&
      hi.z <= kept.nearZ && 2 * kept.half <= extent * kMostOversize)
    return kept.lightViewProjection;

  Vec3 centre = (lo + hi) * 0.5f;
  centre.x = std::floor(centre.x / texel) * texel;
  centre.y = std::floor(centre.y / texel) * texel;
  const float half = extent * 0.5f;
  kept.valid = true;
  kept.direction = dir;
  kept.centre = {centre.x, centre.y};
  kept.half = half;
  kept.nearZ = hi.z + room;
  kept.farZ = lo.z - 1.0f - room;
  // The light view looks down -z: near is the side towards the sun (largest z).
  const engine::Mat4 box = glm::ortho(centre.x - half, centre.x + half, centre.y - half, centre.y + half,
                                      -kept.nearZ - kCasterReach, -kept.farZ);
  kept.lightViewProjection = box * lightView;
  return kept.lightViewProjection;
}

}  // namespace render
