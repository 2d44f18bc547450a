/*
 * Stores a mesh's arrays and derives normals, bounds and validity from them. Bounds and validity
 * are worked out on demand behind dirty flags, but normals are refreshed only by a call to
 * RecalculateNormals().
 */
#include "render/Mesh.h"

#include <algorithm>
#include <limits>

namespace render {

using engine::Vec2;
using engine::Vec3;

void Mesh::Clear() {
  vertices_.clear();
  triangles_.clear();
  normals_.clear();
  uv_.clear();
  Changed();
}

void Mesh::SetVertices(std::vector<Vec3> v) {
  vertices_ = std::move(v);
  Changed();
}

void Mesh::SetTriangles(std::vector<int> t) {
  triangles_ = std::move(t);
  Changed();
}

void Mesh::SetNormals(std::vector<Vec3> n) {
  normals_ = std::move(n);
  Changed();
}

void Mesh::SetUV(std::vector<Vec2> uv) {
  uv_ = std::move(uv);
  Changed();
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> sum(vertices_.size(), Vec3(0));
  const int n = static_cast<int>(vertices_.size());
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    // A triangle with an index out of range is skipped, so this can run on a mesh that valid()
    // rejects.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    // The cross product's length is twice the area: larger faces weigh more.
    Vec3 face = glm::cross(vertices_[size_t(b)] - vertices_[size_t(a)], vertices_[size_t(c)] - vertices_[size_t(a)]);
    sum[size_t(a)] += face;
    sum[size_t(b)] += face;
    sum[size_t(c)] += face;
  }
  for (Vec3& s : sum) {
    float len = glm::length(s);
    // A vertex without faces, or whose faces cancel out, gets the up vector instead of a division
    // by zero.
    s = len > 1e-12f ? s / len : Vec3(0, 1, 0);
  }
  normals_ = std::move(sum);
  // Normals affect neither bounds nor validity, so both caches stay and only the version moves.
  ++version_;
}

const Bounds& Mesh::bounds() const {
  if (boundsDirty_) {
    boundsDirty_ = false;
    if (vertices_.empty()) {
      bounds_ = {};
    } else {
      Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
      for (const Vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
      }
      // Extents are half sizes: x from -1 to 3 gives centre 1 and extent 2.
      bounds_.center = (lo + hi) * 0.5f;
      bounds_.extents = (hi - lo) * 0.5f;
    }
  }
  return bounds_;
}

bool Mesh::valid() const {
  if (validDirty_) {
    validDirty_ = false;
    const int n = static_cast<int>(vertices_.size());
    // An empty triangle list passes, so callers that need something to draw must test for it.
    valid_ = triangles_.size() % 3 == 0 &&
             std::all_of(triangles_.begin(), triangles_.end(), [n](int i) { return i >= 0 && i < n; });
  }
  return valid_;
}

}  // namespace render
