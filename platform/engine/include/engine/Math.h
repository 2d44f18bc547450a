// Vectors, quaternions and the engine's angle conventions.
// Rotations are unit quaternions; Euler angles are degrees applied Z, then X, then Y
// (q = qy * qx * qz), each reported in 0..360.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // glm stores (w, x, y, z); constructor order is Quat(w, x, y, z)
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  friend constexpr bool operator==(const Color&, const Color&) = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

inline constexpr Quat kIdentityQuat{1.0f, 0.0f, 0.0f, 0.0f};

// Degrees (x, y, z) applied in Z-X-Y order to a quaternion.
Quat QuatFromEuler(const Vec3& degrees);
// The Z-X-Y Euler angles of a rotation, each in [0, 360).
Vec3 EulerFromQuat(const Quat& q);
// Same rotation with w >= 0 (the physics layer writes rotations back this way).
Quat CanonicalQuat(const Quat& q);
// Component-wise linear interpolation, normalised (t clamped to 0..1).
Quat LerpQuat(const Quat& a, const Quat& b, float t);

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

}  // namespace engine
