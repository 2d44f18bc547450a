// The mesh an object shows (drawn by its MeshRenderer).
//
// In scene files "mesh" names a built-in ("box", "sphere", "capsule", "plane",
// "cylinder") or gives the data: {"vertices": [[x, y, z], ...], "triangles": [...],
// "uv": [[u, v], ...]} (normals are computed).
#pragma once

#include "engine/Component.h"
#include "engine/FieldsFwd.h"
#include "render/Mesh.h"

namespace engine {
template <>
struct FieldIO<render::MeshPtr> {
  static bool Read(const Json& j, render::MeshPtr& v, ReadContext& c);
  static OrderedJson Write(const render::MeshPtr& v, WriteContext& c);
};
}  // namespace engine

namespace render {

class MeshFilter : public engine::Component {
  ENGINE_COMPONENT(MeshFilter)
 public:
  // Shared with every other user of the same mesh (a built-in is shared by all).
  MeshPtr sharedMesh;

  // A mesh this filter may edit: the shared mesh is copied on first use (an empty one
  // made when there is none), unless it came through SetMesh.
  MeshPtr mesh();
  // Makes `m` this filter's own mesh (mesh() then returns it as it is).
  void SetMesh(MeshPtr m) {
    sharedMesh = std::move(m);
    own_ = sharedMesh.get();
  }

  template <class V>
  void VisitFields(V& v) {
    v("mesh", sharedMesh);
  }

 private:
  const Mesh* own_ = nullptr;
};

}  // namespace render
