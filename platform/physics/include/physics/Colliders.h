// The collider shapes: box, sphere, capsule and triangle mesh.
#pragma once

#include "engine/Fields.h"
#include "physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  ENGINE_COMPONENT(BoxCollider)
 public:
  Vec3 size{1, 1, 1};
  Vec3 center{0, 0, 0};
  ShapeDesc Describe() const override;
  bool Describes(const ShapeDesc& d) const override;
  template <class V>
  void VisitFields(V& v) {
    VisitColliderFields(v);
    v("size", size);
    v("center", center);
  }
};

class SphereCollider : public Collider {
  ENGINE_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
  Vec3 center{0, 0, 0};
  ShapeDesc Describe() const override;
  bool Describes(const ShapeDesc& d) const override;
  template <class V>
  void VisitFields(V& v) {
    VisitColliderFields(v);
    v("radius", radius);
    v("center", center);
  }
};

// Height is end to end, caps included; direction 0, 1, 2 is the x, y, z axis.
class CapsuleCollider : public Collider {
  ENGINE_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  Vec3 center{0, 0, 0};
  ShapeDesc Describe() const override;
  bool Describes(const ShapeDesc& d) const override;
  template <class V>
  void VisitFields(V& v) {
    VisitColliderFields(v);
    v("radius", radius);
    v("height", height);
    v("direction", direction);
    v("center", center);
  }
};

// Meshes in data: {"vertices": [[x, y, z], ...], "triangles": [0, 1, 2, ...]}.
template <>
struct FieldIO<std::shared_ptr<const CollisionMesh>> {
  static bool Read(const Json& j, std::shared_ptr<const CollisionMesh>& v, ReadContext& c) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    auto m = std::make_shared<CollisionMesh>();
    if (!ReadRecord(j, *m, c)) return false;
    v = std::move(m);
    return true;
  }
  static OrderedJson Write(const std::shared_ptr<const CollisionMesh>& v, WriteContext& c) {
    if (!v) return nullptr;
    return WriteRecord(*v, c);
  }
};

// Without a body: a static triangle mesh. Under a body: the convex hull of its vertices
// (moving triangle meshes are not supported; `convex` only says so explicitly).
class MeshCollider : public Collider {
  ENGINE_COMPONENT(MeshCollider)
 public:
  std::shared_ptr<const CollisionMesh> sharedMesh;
  bool convex = false;
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
  ShapeDesc Describe() const override;
  bool Describes(const ShapeDesc& d) const override;
  template <class V>
  void VisitFields(V& v) {
    VisitColliderFields(v);
    v("convex", convex);
    v("sharedMesh", sharedMesh);
  }
};

}  // namespace engine
