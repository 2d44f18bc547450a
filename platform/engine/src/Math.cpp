/*
 * Converts between Euler angles in degrees and quaternions, and blends quaternions. Both
 * conversions assume the order Ry * Rx * Rz, so they must change together. Angles come back from 0
 * up to, but not including, 360.
 */
#include "engine/Math.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;

float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative such as -1e-9 rounds to exactly 360 in the line above; this makes it 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Quat QuatFromEuler(const Vec3& d) {
  Quat qx = glm::angleAxis(d.x * kDeg, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(d.y * kDeg, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(d.z * kDeg, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

Vec3 EulerFromQuat(const Quat& q) {
  // R = Ry * Rx * Rz; m[col][row] in glm.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float m12 = m[2][1];  // row 1, col 2 = -sin(x)
  float x, y, z;
  if (m12 < 0.99999f && m12 > -0.99999f) {
    x = std::asin(-m12);
    y = std::atan2(m[2][0], m[2][2]);  // row0 col2, row2 col2
    z = std::atan2(m[0][1], m[1][1]);  // row1 col0, row1 col1
  } else {
    // At x = 90 or -90 degrees, y and z turn about the same axis, so y takes the whole turn.
    x = m12 <= -0.99999f ? 3.14159265358979323846f / 2 : -3.14159265358979323846f / 2;
    y = std::atan2(-m[0][2], m[0][0]);  // -row2 col0, row0 col0
    z = 0;
  }
  return {Wrap360(x / kDeg), Wrap360(y / kDeg), Wrap360(z / kDeg)};
}

// q and -q are the same rotation; the one whose w is not negative is chosen.
Quat CanonicalQuat(const Quat& q) { return q.w < 0 ? Quat(-q.w, -q.x, -q.y, -q.z) : q; }

Quat LerpQuat(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  Quat r(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  float len = std::sqrt(r.w * r.w + r.x * r.x + r.y * r.y + r.z * r.z);
  // Opposite inputs cancel out: q and -q at t = 0.5 give length 0.
  if (len < 1e-12f) return b;
  return Quat(r.w / len, r.x / len, r.y / len, r.z / len);
}

}  // namespace engine
