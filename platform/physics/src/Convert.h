// Conversions between the engine's GLM types and Bullet's.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine::physics_detail {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

inline btTransform MakeTransform(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// An object's world pose without its scale.
inline btTransform PoseOf(const GameObject& o) { return MakeTransform(o.position(), o.rotation()); }

// Equal within eps (metres, and about 2 x eps radians).
inline bool SameTransform(const btTransform& a, const btTransform& b, btScalar eps = btScalar(1e-6)) {
  btQuaternion qa = a.getRotation(), qb = b.getRotation();
  if (qa.dot(qb) < 0) qb = -qb;
  return (a.getOrigin() - b.getOrigin()).length2() <= eps * eps && (qa - qb).length2() <= eps * eps;
}

}  // namespace engine::physics_detail
