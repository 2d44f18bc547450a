/*
 * Turns a collider's current fields into a ShapeDesc, or checks them against an earlier one
 * without building another. Each Describe and its Describes must cover the same fields: one left
 * out of the comparison could change without the shape being rebuilt.
 */
#include "physics/Colliders.h"

#include "engine/Registry.h"

namespace engine {

ShapeDesc BoxCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Box;
  d.size = size;
  d.center = center;
  return d;
}

bool BoxCollider::Describes(const ShapeDesc& d) const {
  return d.kind == ShapeDesc::Kind::Box && d.size == size && d.center == center;
}

ShapeDesc SphereCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Sphere;
  d.radius = radius;
  d.center = center;
  return d;
}

bool SphereCollider::Describes(const ShapeDesc& d) const {
  // Exact comparison: a radius going from 0.5 to 0.51 already counts as a new shape.
  return d.kind == ShapeDesc::Kind::Sphere && d.radius == radius && d.center == center;
}

ShapeDesc CapsuleCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.radius = radius;
  d.height = height;
  d.direction = direction;
  d.center = center;
  return d;
}

bool CapsuleCollider::Describes(const ShapeDesc& d) const {
  return d.kind == ShapeDesc::Kind::Capsule && d.radius == radius && d.height == height &&
         d.direction == direction && d.center == center;
}

ShapeDesc MeshCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Mesh;
  d.mesh = sharedMesh;
  d.convex = convex;
  return d;
}

bool MeshCollider::Describes(const ShapeDesc& d) const {
  // Compares the mesh by pointer, not content, so the cost doesn't grow with the triangle count.
  return d.kind == ShapeDesc::Kind::Mesh && d.mesh == sharedMesh && d.convex == convex;
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
  // A new object each call, so Describes turns false for a description holding the old mesh, even
  // when the triangles are identical.
  auto m = std::make_shared<CollisionMesh>();
  m->vertices = std::move(vertices);
  m->triangles = std::move(triangles);
  sharedMesh = std::move(m);
}

REGISTER_COMPONENT(BoxCollider);
REGISTER_COMPONENT(SphereCollider);
REGISTER_COMPONENT(CapsuleCollider);
REGISTER_COMPONENT(MeshCollider);

}  // namespace engine
