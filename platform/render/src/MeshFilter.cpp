#include "render/MeshFilter.h"

#include "engine/Registry.h"
#include "engine/Resources.h"
#include "render/Primitives.h"

namespace render {

REGISTER_COMPONENT(MeshFilter);

MeshPtr MeshFilter::mesh() {
  if (sharedMesh && sharedMesh.get() == own_) return sharedMesh;
  // Edits must not reach the other users of a shared mesh (a built-in above all).
  MeshPtr made = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
  if (sharedMesh) made->SetName(sharedMesh->name() + " (copy)");
  SetMesh(std::move(made));
  return sharedMesh;
}

}  // namespace render

namespace engine {

bool FieldIO<render::MeshPtr>::Read(const Json& j, render::MeshPtr& v, ReadContext& c) {
  if (j.is_null()) {
    v.reset();
    return true;
  }
  if (j.is_string()) {
    std::string name = j.get<std::string>();
    if (auto m = render::PrimitiveMesh(name)) {
      v = m;
      return true;
    }
    return c.Error("unknown mesh '" + name + "'"), false;
  }
  if (!j.is_object()) return c.Error("expected a mesh name or mesh data"), false;
  // The same data in a cached file is the same mesh: each load of a scene shares it
  // (MeshFilter::mesh() copies before any edit) instead of reading the arrays again.
  if (c.shareable)
    if (auto m = Resources::Shared<render::Mesh>(j)) {
      v = std::move(m);
      return true;
    }
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  std::vector<Vec2> uv;
  bool ok = true;
  if (auto it = j.find("vertices"); it != j.end()) ok = FieldIO<std::vector<Vec3>>::Read(*it, vertices, c) && ok;
  if (auto it = j.find("triangles"); it != j.end()) ok = FieldIO<std::vector<int>>::Read(*it, triangles, c) && ok;
  if (auto it = j.find("uv"); it != j.end()) ok = FieldIO<std::vector<Vec2>>::Read(*it, uv, c) && ok;
  if (!ok) return false;
  auto m = std::make_shared<render::Mesh>(j.value("name", std::string("mesh")));
  m->SetVertices(std::move(vertices));
  m->SetTriangles(std::move(triangles));
  m->SetUV(std::move(uv));
  if (!m->valid()) return c.Error("mesh triangles must be index triples inside the vertices"), false;
  m->RecalculateNormals();
  if (c.shareable) Resources::Share(j, m);
  v = std::move(m);
  return true;
}

OrderedJson FieldIO<render::MeshPtr>::Write(const render::MeshPtr& v, WriteContext& c) {
  if (!v) return nullptr;
  if (render::PrimitiveMesh(v->name()) == v) return v->name();
  OrderedJson out = OrderedJson::object();
  out["name"] = v->name();
  out["vertices"] = FieldIO<std::vector<Vec3>>::Write(v->vertices(), c);
  out["triangles"] = FieldIO<std::vector<int>>::Write(v->triangles(), c);
  if (!v->uv().empty()) out["uv"] = FieldIO<std::vector<Vec2>>::Write(v->uv(), c);
  return out;
}

}  // namespace engine
