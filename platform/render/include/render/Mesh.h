// Triangle meshes: vertices, triangles (three indices each), normals and texture
// coordinates, as the game generates and edits them.
//
// Winding: seen from the side a triangle faces, its corners a, b, c run clockwise, and
// cross(b - a, c - a) points out of that side (the y-up, z-forward convention of the
// scenes). RecalculateNormals uses the same rule.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace render {

struct Bounds {
  engine::Vec3 center{0, 0, 0};
  engine::Vec3 extents{0, 0, 0};  // half sizes
};

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

  // Empties every array.
  void Clear();

  const std::vector<engine::Vec3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  const std::vector<engine::Vec3>& normals() const { return normals_; }
  const std::vector<engine::Vec2>& uv() const { return uv_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

  // Setting the vertices keeps the other arrays when their sizes still fit; the
  // renderer draws only when the triangles are valid for the vertices (see valid()).
  void SetVertices(std::vector<engine::Vec3> v);
  void SetTriangles(std::vector<int> t);
  void SetNormals(std::vector<engine::Vec3> n);
  void SetUV(std::vector<engine::Vec2> uv);

  // Area-weighted face normals summed at each vertex and normalised; vertices of no
  // (or only degenerate) triangle get (0, 1, 0).
  void RecalculateNormals();

  // Axis-aligned bounds of the vertices.
  const Bounds& bounds() const;

  // Triangle count a multiple of three and every index inside the vertices.
  bool valid() const;

  // Increases on every change (the renderer uploads again).
  unsigned version() const { return version_; }

 private:
  void Changed() {
    ++version_;
    boundsDirty_ = true;
    validDirty_ = true;
  }

  std::string name_;
  std::vector<engine::Vec3> vertices_;
  std::vector<int> triangles_;
  std::vector<engine::Vec3> normals_;
  std::vector<engine::Vec2> uv_;
  unsigned version_ = 0;
  mutable Bounds bounds_;
  mutable bool boundsDirty_ = true;
  mutable bool valid_ = true;
  mutable bool validDirty_ = true;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace render
