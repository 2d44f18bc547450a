// Generated meshes: box, sphere, capsule, plane (ground) and cylinder, centred on the
// origin, with outward normals and texture coordinates.
#pragma once

#include <string_view>

#include "render/Mesh.h"

namespace render {

// A box of the given size (24 vertices: each face its own normals).
MeshPtr MakeBox(engine::Vec3 size = {1, 1, 1});
// A UV sphere: `segments` around the y axis, `rings` from pole to pole.
MeshPtr MakeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
// A capsule along y: total height (ends included) and radius, as the colliders use.
MeshPtr MakeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
// A flat grid on the xz plane facing up: `cells` quads per side.
MeshPtr MakePlane(float width = 10.0f, float depth = 10.0f, int cells = 10);
// A closed cylinder along y with flat caps.
MeshPtr MakeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);

// The shared built-in mesh by name: "box" (also "cube"), "sphere", "capsule", "plane",
// "cylinder"; nothing when unknown. Built-ins must not be edited: copy one first.
MeshPtr PrimitiveMesh(std::string_view name);
bool IsPrimitiveName(std::string_view name);

}  // namespace render
