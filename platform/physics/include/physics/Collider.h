// The collider base: a shape on an object, solid or a trigger. A collider belongs to the
// nearest Rigidbody at or above its object (all colliders of a body form one compound
// shape); without one it is static. The object's scale applies to the shape.
#pragma once

#include <memory>
#include <vector>

#include <array>
#include <span>

#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"

namespace engine {

namespace physics_detail {
class PhysicsScene;
struct ColliderRecord;
}  // namespace physics_detail

class Rigidbody;

// How the frictions of two touching sides combine. When the sides differ, the later one in
// this list wins (a slippery surface says Minimum and stays slippery under any shoe).
enum class FrictionCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };
inline constexpr std::array<EnumName<FrictionCombine>, 4> kFrictionCombineNames{{
    {FrictionCombine::Average, "Average"},
    {FrictionCombine::Minimum, "Minimum"},
    {FrictionCombine::Multiply, "Multiply"},
    {FrictionCombine::Maximum, "Maximum"},
}};
constexpr std::span<const EnumName<FrictionCombine>> EnumNames(FrictionCombine) { return kFrictionCombineNames; }

// Triangles given by code (a generated surface, say). Shared between colliders; a collider
// copies what it needs when it builds its shape, so later edits need a new mesh object.
struct CollisionMesh {
  std::vector<Vec3> vertices;
  std::vector<int> triangles;  // three indices a triangle
  template <class V>
  void VisitFields(V& v) {
    v("vertices", vertices);
    v("triangles", triangles);
  }
};

// What a collider's shape is, in its object's unscaled frame.
struct ShapeDesc {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // capsule axis: 0 x, 1 y, 2 z
  std::shared_ptr<const CollisionMesh> mesh;
  bool convex = false;
  bool operator==(const ShapeDesc&) const = default;
};

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;
  // Surface material: bounciness combines as the average of the two sides, friction as
  // frictionCombine says (a body's solids share one friction: their average).
  float friction = 0.6f;
  float bounciness = 0.0f;
  FrictionCombine frictionCombine = FrictionCombine::Average;

  // The body this collider belongs to; nullptr when static.
  Rigidbody* attachedRigidbody() const;
  // The shape as it should be now; the physics layer rebuilds when this changes.
  virtual ShapeDesc Describe() const = 0;
  // Whether Describe() would give `d`, without building it (asked of every collider each
  // step). The shapes compare only their own fields.
  virtual bool Describes(const ShapeDesc& d) const { return Describe() == d; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  template <class V>
  void VisitColliderFields(V& v) {
    v("isTrigger", isTrigger);
    v("friction", friction);
    v("bounciness", bounciness);
    v("frictionCombine", frictionCombine);
  }

 private:
  friend class physics_detail::PhysicsScene;
  std::weak_ptr<physics_detail::PhysicsScene> scene_;
  physics_detail::ColliderRecord* record_ = nullptr;
};

}  // namespace engine
