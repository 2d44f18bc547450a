/*
 * Turns a collider description into a Bullet shape and an estimate of its volume. BuildShape picks
 * the builder by kind; each one applies the scale to the dimensions or vertices, so the shape
 * itself needs no scaling afterwards. A mesh becomes a convex hull on a body and a triangle mesh
 * elsewhere. The holder must live as long as its shape is in use, since a triangle mesh points
 * into the holder's arrays.
 */
#include "Shapes.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine::physics_detail {

namespace {

// Floor for half extents and radii, so a zero size or scale still gives a shape with some
// thickness.
constexpr float kMinExtent = 1e-4f;
constexpr float kPi = 3.14159265358979f;
// Hulls grow by their margin; keep it small so they match their vertices.
constexpr btScalar kHullMargin = btScalar(0.01);

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

std::shared_ptr<ShapeHolder> Box(const ShapeDesc& d, const Vec3& s) {
  auto h = std::make_shared<ShapeHolder>();
  // Bullet takes half extents: a size of 2 at scale -3 gives 3, as mirroring does not change a
  // box.
  btVector3 half(std::max(std::fabs(d.size.x * s.x) * 0.5f, kMinExtent),
                 std::max(std::fabs(d.size.y * s.y) * 0.5f, kMinExtent),
                 std::max(std::fabs(d.size.z * s.z) * 0.5f, kMinExtent));
  auto box = std::make_unique<btBoxShape>(half);
  // The default margin sits inside the box; thin boxes need a thinner one.
  btScalar smallest = std::min({half.x(), half.y(), half.z()});
  // A smallest half extent of 0.01 gives a margin of 0.005; from 0.08 up it stays at 0.04.
  box->setMargin(std::min(btScalar(0.04), smallest * btScalar(0.5)));
  h->volume = 8 * half.x() * half.y() * half.z();
  h->shape = std::move(box);
  return h;
}

std::shared_ptr<ShapeHolder> Sphere(const ShapeDesc& d, const Vec3& s) {
  auto h = std::make_shared<ShapeHolder>();
  // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 at scale (1, 3, 2) gives
  // 1.5.
  float r = std::max(std::fabs(d.radius) * std::max(MaxAbs(s.x, s.y), std::fabs(s.z)), kMinExtent);
  h->shape = std::make_unique<btSphereShape>(r);
  h->volume = 4.0f / 3.0f * kPi * r * r * r;
  return h;
}

std::shared_ptr<ShapeHolder> Capsule(const ShapeDesc& d, const Vec3& s) {
  auto h = std::make_shared<ShapeHolder>();
  // 0, 1 and 2 mean x, y and z; values outside are clamped, so 5 acts as z.
  int axis = std::clamp(d.direction, 0, 2);
  // The scale on the capsule's axis stretches the height; the larger of the other two widens the
  // radius.
  float along = axis == 0 ? std::fabs(s.x) : axis == 1 ? std::fabs(s.y) : std::fabs(s.z);
  float across = axis == 0 ? MaxAbs(s.y, s.z) : axis == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y);
  float r = std::max(std::fabs(d.radius) * across, kMinExtent);
  // Height is end to end; the caps take one radius each.
  float mid = std::max(std::fabs(d.height) * along - 2 * r, 0.0f);
  // Bullet has one class per axis, the plain one being y, and wants the length without caps.
  // Radius 0.5 and height 2 give 1; height 0.8 gives 0, which leaves a sphere 1 across.
  if (axis == 0)
    h->shape = std::make_unique<btCapsuleShapeX>(r, mid);
  else if (axis == 1)
    h->shape = std::make_unique<btCapsuleShape>(r, mid);
  else
    h->shape = std::make_unique<btCapsuleShapeZ>(r, mid);
  h->volume = kPi * r * r * mid + 4.0f / 3.0f * kPi * r * r * r;
  return h;
}

std::shared_ptr<ShapeHolder> Hull(const CollisionMesh& m, const Vec3& s) {
  auto hull = std::make_unique<btConvexHullShape>();
  // The false puts off the bounds update for each point; recalcLocalAabb then does it once for
  // all.
  for (const Vec3& v : m.vertices) hull->addPoint(btVector3(v.x * s.x, v.y * s.y, v.z * s.z), false);
  hull->recalcLocalAabb();
  hull->optimizeConvexHull();
  hull->setMargin(kHullMargin);
  btVector3 lo, hi;
  // These bounds include the margin, so even a flat mesh gets a volume above zero.
  hull->getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 ext = hi - lo;
  auto h = std::make_shared<ShapeHolder>();
  // The box around the hull stands in for its volume: it only shares out the mass.
  h->volume = ext.x() * ext.y() * ext.z();
  h->shape = std::move(hull);
  return h;
}

// Leaves volume at 0, since this is built only for colliders without a body, which have no mass to
// share.
std::shared_ptr<ShapeHolder> TriangleMesh(const CollisionMesh& m, const Vec3& s, const std::string& who) {
  auto h = std::make_shared<ShapeHolder>();
  const int n = static_cast<int>(m.vertices.size());
  int skipped = 0;
  // Leftover indices are ignored: 7 of them make two triangles.
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    int a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
    // Must come before the vertices are read below.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      ++skipped;
      continue;
    }
    // Degenerate triangles (unused entries of a generated list are often 0, 0, 0) add nothing.
    Vec3 e1 = m.vertices[static_cast<size_t>(b)] - m.vertices[static_cast<size_t>(a)];
    Vec3 e2 = m.vertices[static_cast<size_t>(c)] - m.vertices[static_cast<size_t>(a)];
    // This length is twice the triangle's area before scaling, so points in a line are dropped as
    // well as repeated ones.
    if (glm::length(glm::cross(e1, e2)) <= 1e-12f) continue;
    h->indices.insert(h->indices.end(), {a, b, c});
  }
  if (skipped > 0)
    Log::Warning("MeshCollider on '" + who + "': " + std::to_string(skipped) + " triangles with bad indices skipped");
  if (h->indices.empty()) return nullptr;
  // All vertices are copied, even unused ones, so the indices keep their meaning.
  h->vertices.reserve(m.vertices.size() * 3);
  for (const Vec3& v : m.vertices) h->vertices.insert(h->vertices.end(), {v.x * s.x, v.y * s.y, v.z * s.z});
  // Bullet keeps these pointers and copies nothing, so neither array may be resized from here on.
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(h->indices.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(h->indices.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = n;
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(h->vertices.data());
  part.m_vertexStride = 3 * sizeof(btScalar);
  part.m_indexType = PHY_INTEGER;
  // Holds only while btScalar is a float.
  part.m_vertexType = PHY_FLOAT;
  h->meshArray = std::make_unique<btTriangleIndexVertexArray>();
  h->meshArray->addIndexedMesh(part, PHY_INTEGER);
  // The flags ask for compressed bounds and for the tree to be built now, so the arrays must
  // already be filled.
  h->shape = std::make_unique<btBvhTriangleMeshShape>(h->meshArray.get(), true, true);
  return h;
}

}  // namespace

std::shared_ptr<ShapeHolder> BuildShape(const ShapeDesc& d, const Vec3& scale, bool onBody, const std::string& who) {
  switch (d.kind) {
    case ShapeDesc::Kind::Box:
      return Box(d, scale);
    case ShapeDesc::Kind::Sphere:
      return Sphere(d, scale);
    case ShapeDesc::Kind::Capsule:
      return Capsule(d, scale);
    case ShapeDesc::Kind::Mesh:
      break;
  }
  // This case returns without a warning.
  if (!d.mesh || d.mesh->vertices.empty()) return nullptr;
  if (onBody) {
    // Four points are the fewest that can enclose a volume; whether they lie in one plane is not
    // checked.
    if (d.mesh->vertices.size() < 4) {
      Log::Warning("MeshCollider on '" + who + "': a body's mesh needs at least 4 vertices");
      return nullptr;
    }
    return Hull(*d.mesh, scale);
  }
  // Bad indices may already have been logged in there, so one mesh can give two warnings.
  auto tri = TriangleMesh(*d.mesh, scale, who);
  if (!tri) Log::Warning("MeshCollider on '" + who + "': no usable triangles");
  return tri;
}

}  // namespace engine::physics_detail
