// Mesh generators and normal recalculation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "render/Mesh.h"
#include "render/Primitives.h"

using engine::Vec3;
using render::Mesh;
using render::MeshPtr;

namespace {

struct GeneratorCase {
  const char* name;
  std::function<MeshPtr()> make;
  int vertices;
  int triangles;
  Vec3 extents;
  bool closed;  // a closed convex solid around the origin
};

void PrintTo(const GeneratorCase& c, std::ostream* os) { *os << c.name; }

class Generators : public ::testing::TestWithParam<GeneratorCase> {};

TEST_P(Generators, CountsBoundsNormalsAndWinding) {
  const GeneratorCase& c = GetParam();
  MeshPtr m = c.make();
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->valid());
  EXPECT_EQ(m->vertexCount(), c.vertices);
  EXPECT_EQ(m->triangleCount(), c.triangles);
  ASSERT_EQ(m->normals().size(), m->vertices().size());
  ASSERT_EQ(m->uv().size(), m->vertices().size());
  const render::Bounds& b = m->bounds();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(b.center[i], 0.0f, 1e-5f);
    EXPECT_NEAR(b.extents[i], c.extents[i], 1e-4f);
  }
  for (const Vec3& n : m->normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
  for (const auto& uv : m->uv()) {
    EXPECT_GE(uv.x, -1e-6f);
    EXPECT_LE(uv.x, 1 + 1e-6f);
    EXPECT_GE(uv.y, -1e-6f);
    EXPECT_LE(uv.y, 1 + 1e-6f);
  }
  const auto& v = m->vertices();
  const auto& t = m->triangles();
  double area = 0;
  for (size_t i = 0; i < t.size(); i += 3) {
    Vec3 a = v[size_t(t[i])], bb = v[size_t(t[i + 1])], cc = v[size_t(t[i + 2])];
    Vec3 face = glm::cross(bb - a, cc - a);
    float len = glm::length(face);
    ASSERT_GT(len, 1e-7f) << "degenerate triangle " << i / 3;
    area += len * 0.5;
    // Every face agrees with the normals at its corners...
    Vec3 corners = m->normals()[size_t(t[i])] + m->normals()[size_t(t[i + 1])] + m->normals()[size_t(t[i + 2])];
    EXPECT_GT(glm::dot(face / len, glm::normalize(corners)), 0.5f) << "triangle " << i / 3;
    // ...and a closed solid's faces all point away from its centre.
    if (c.closed) {
      EXPECT_GT(glm::dot(face, (a + bb + cc) / 3.0f), 0.0f) << "triangle " << i / 3;
    }
  }
  EXPECT_GT(area, 0.0);
}


INSTANTIATE_TEST_SUITE_P(
    Render, Generators,
    ::testing::Values(
        GeneratorCase{"box", [] { return render::MakeBox({2, 4, 6}); }, 24, 12, {1, 2, 3}, true},
        GeneratorCase{"sphere", [] { return render::MakeSphere(0.5f, 12, 6); }, 13 * 7, 12 * 2 + 12 * 4 * 2,
                      {0.5f, 0.5f, 0.5f}, true},
        // Two caps of 3 bands each (pole fans + quads) and the straight band between them.
        GeneratorCase{"capsule", [] { return render::MakeCapsule(0.5f, 3.0f, 8, 3); }, 9 * 8,
                      2 * (8 + 8 * 2 * 2) + 8 * 2, {0.5f, 1.5f, 0.5f}, true},
        GeneratorCase{"plane", [] { return render::MakePlane(10, 4, 5); }, 36, 50, {5, 0, 2}, false},
        GeneratorCase{"cylinder", [] { return render::MakeCylinder(1.0f, 2.0f, 16); }, 17 * 2 + 2 * 18, 32 + 32,
                      {1, 1, 1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Primitives, BuiltInsAreSharedByName) {
  EXPECT_EQ(render::PrimitiveMesh("box"), render::PrimitiveMesh("box"));
  EXPECT_EQ(render::PrimitiveMesh("cube"), render::PrimitiveMesh("box"));
  for (const char* n : {"sphere", "capsule", "plane", "cylinder"}) {
    ASSERT_TRUE(render::PrimitiveMesh(n)) << n;
    EXPECT_EQ(render::PrimitiveMesh(n)->name(), n);
  }
  EXPECT_FALSE(render::PrimitiveMesh("teapot"));
  // The built-in sizes are those of the colliders: unit box, sphere of radius 0.5,
  // capsule and cylinder 2 high, a 10 x 10 ground.
  EXPECT_NEAR(render::PrimitiveMesh("capsule")->bounds().extents.y, 1.0f, 1e-5f);
  EXPECT_NEAR(render::PrimitiveMesh("plane")->bounds().extents.x, 5.0f, 1e-5f);
}

// A unit quad on the xz plane, wound to face up.
Mesh UpQuad() {
  Mesh m;
  m.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
  m.SetTriangles({0, 1, 2, 0, 2, 3});
  return m;
}

TEST(RecalculateNormals, FollowsTheWindingRule) {
  Mesh m = UpQuad();
  m.RecalculateNormals();
  for (const Vec3& n : m.normals()) EXPECT_NEAR(glm::distance(n, Vec3(0, 1, 0)), 0.0f, 1e-6f);
  m.SetTriangles({0, 2, 1, 0, 3, 2});
  m.RecalculateNormals();
  for (const Vec3& n : m.normals()) EXPECT_NEAR(glm::distance(n, Vec3(0, -1, 0)), 0.0f, 1e-6f);
}

TEST(RecalculateNormals, SharedVerticesAverageByArea) {
  // An edge shared by an up-facing face and a larger face looking along -z.
  Mesh m;
  m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 2, 0}, {1, 2, 0}});
  m.SetTriangles({0, 2, 1, 0, 3, 1, 1, 3, 4});
  m.RecalculateNormals();
  Vec3 up(0, 1, 0), back(0, 0, -1);
  EXPECT_NEAR(glm::distance(m.normals()[2], up), 0.0f, 1e-6f);
  EXPECT_NEAR(glm::distance(m.normals()[4], back), 0.0f, 1e-6f);
  // Vertex 0: area 0.5 up, area 1 back (only one of the back triangles touches it).
  EXPECT_NEAR(glm::distance(m.normals()[0], glm::normalize(0.5f * up + 1.0f * back)), 0.0f, 1e-5f);
  // Vertex 1: all three faces: 0.5 up, 2 back.
  EXPECT_NEAR(glm::distance(m.normals()[1], glm::normalize(0.5f * up + 2.0f * back)), 0.0f, 1e-5f);
}

TEST(RecalculateNormals, DegenerateAndUnusedVerticesGetUp) {
  // A surface whose index list is padded with zeros, as the trampoline's is, and a
  // vertex no triangle uses.
  Mesh m = UpQuad();
  auto v = m.vertices();
  v.push_back({5, 5, 5});
  m.SetVertices(v);
  m.SetTriangles({0, 1, 2, 0, 2, 3, 0, 0, 0, 0, 0, 0, 1, 1, 2});
  m.RecalculateNormals();
  ASSERT_EQ(m.normals().size(), 5u);
  for (const Vec3& n : m.normals()) {
    EXPECT_FALSE(std::isnan(n.x));
    EXPECT_NEAR(glm::distance(n, Vec3(0, 1, 0)), 0.0f, 1e-6f);
  }
}

TEST(RecalculateNormals, BadIndicesAreSkippedAndMarkTheMeshInvalid) {
  Mesh m = UpQuad();
  m.SetTriangles({0, 1, 2, 0, 2, 9, 0, -1, 3});
  EXPECT_FALSE(m.valid());
  m.RecalculateNormals();
  EXPECT_NEAR(glm::distance(m.normals()[1], Vec3(0, 1, 0)), 0.0f, 1e-6f);
  m.SetTriangles({0, 1});
  EXPECT_FALSE(m.valid());
  m.SetTriangles({0, 1, 2});
  EXPECT_TRUE(m.valid());
}

TEST(RecalculateNormals, MatchesTheSphereItself) {
  MeshPtr s = render::MakeSphere(2.0f, 32, 16);
  Mesh copy = *s;
  copy.RecalculateNormals();
  // Away from the seam (where vertices are doubled) the surface normal is the radius.
  for (size_t i = 0; i < copy.vertices().size(); ++i) {
    if (copy.uv()[i].x == 0.0f || copy.uv()[i].x == 1.0f) continue;
    EXPECT_GT(glm::dot(copy.normals()[i], glm::normalize(copy.vertices()[i])), 0.99f) << i;
  }
}

TEST(Mesh, ChangesBumpTheVersionAndBounds) {
  Mesh m = UpQuad();
  unsigned v0 = m.version();
  EXPECT_NEAR(m.bounds().extents.x, 0.5f, 1e-6f);
  m.SetVertices({{-2, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 3}});
  EXPECT_GT(m.version(), v0);
  EXPECT_NEAR(m.bounds().extents.x, 2.0f, 1e-6f);
  EXPECT_NEAR(m.bounds().center.z, 1.5f, 1e-6f);
  unsigned v1 = m.version();
  m.RecalculateNormals();
  EXPECT_GT(m.version(), v1);
  m.Clear();
  EXPECT_EQ(m.vertexCount(), 0);
  EXPECT_EQ(m.triangleCount(), 0);
}

}  // namespace
