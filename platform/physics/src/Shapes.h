// Bullet shapes from collider descriptions, with the object's scale baked in.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "physics/Collider.h"

namespace engine::physics_detail {

// A shape and the data it points into (triangle meshes keep their arrays here).
struct ShapeHolder {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<int> indices;
  std::vector<btScalar> vertices;
  float volume = 0;  // for sharing a body's mass among its colliders
};

// `onBody`: the shape moves with a body, so a mesh becomes its convex hull. Returns
// nullptr (after logging, `who` names the collider) when no usable shape can be made.
std::shared_ptr<ShapeHolder> BuildShape(const ShapeDesc& d, const Vec3& scale, bool onBody, const std::string& who);

}  // namespace engine::physics_detail
