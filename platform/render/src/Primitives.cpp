#include "render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace render {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;

// Collects vertices with their analytic normals; every triangle is wound so that its
// face normal agrees with its corners' normals (see the winding rule in Mesh.h).
struct Builder {
  std::vector<Vec3> v, n;
  std::vector<Vec2> uv;
  std::vector<int> t;

  int Add(Vec3 p, Vec3 normal, Vec2 texcoord) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(texcoord);
    return static_cast<int>(v.size()) - 1;
  }
  void Triangle(int a, int b, int c) {
    Vec3 face = glm::cross(v[size_t(b)] - v[size_t(a)], v[size_t(c)] - v[size_t(a)]);
    if (glm::dot(face, n[size_t(a)] + n[size_t(b)] + n[size_t(c)]) < 0) std::swap(b, c);
    t.insert(t.end(), {a, b, c});
  }
  // Corners in order around the quad.
  void Quad(int a, int b, int c, int d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  MeshPtr Build(const char* name) {
    auto m = std::make_shared<Mesh>(name);
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUV(std::move(uv));
    m->SetTriangles(std::move(t));
    return m;
  }
};

// Rows of rings around the y axis: (radius, height, normal's y part, texture v) per row,
// closed into a surface of revolution. Rows of radius 0 are poles: one triangle per segment.
struct Row {
  float radius, y, ny, v;
  float nr;  // normal's radial part
};

void Revolve(Builder& b, const std::vector<Row>& rows, int segments) {
  std::vector<int> first;
  for (const Row& r : rows) {
    first.push_back(static_cast<int>(b.v.size()));
    for (int s = 0; s <= segments; ++s) {
      float phi = 2 * kPi * float(s) / float(segments);
      float c = std::cos(phi), sn = std::sin(phi);
      b.Add({r.radius * c, r.y, r.radius * sn}, glm::normalize(Vec3(r.nr * c, r.ny, r.nr * sn)),
            {float(s) / float(segments), r.v});
    }
  }
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    for (int s = 0; s < segments; ++s) {
      int a = first[i] + s, b1 = first[i] + s + 1, c = first[i + 1] + s + 1, d = first[i + 1] + s;
      if (rows[i].radius <= 0)
        b.Triangle(a, c, d);
      else if (rows[i + 1].radius <= 0)
        b.Triangle(a, b1, c);
      else
        b.Quad(a, b1, c, d);
    }
  }
}

}  // namespace

MeshPtr MakeBox(Vec3 size) {
  Builder b;
  Vec3 h = size * 0.5f;
  // Each face: its normal and the direction that is "up" on it; "right" follows, so
  // a picture reads the right way round from outside.
  const Vec3 faces[6][2] = {{{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
                            {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}}};
  for (const auto& f : faces) {
    Vec3 n = f[0], up = f[1], right = glm::cross(n, up);
    int idx[4];
    const Vec2 st[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i)
      idx[i] = b.Add((n + right * st[i].x + up * st[i].y) * h, n, {(st[i].x + 1) * 0.5f, (st[i].y + 1) * 0.5f});
    b.Quad(idx[0], idx[1], idx[2], idx[3]);
  }
  return b.Build("box");
}

MeshPtr MakeSphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<Row> rows;
  for (int i = 0; i <= rings; ++i) {
    float theta = kPi * float(i) / float(rings);
    float s = i == 0 || i == rings ? 0.0f : std::sin(theta);
    rows.push_back({radius * s, radius * std::cos(theta), std::cos(theta), 1 - float(i) / float(rings), s});
  }
  Builder b;
  Revolve(b, rows, segments);
  return b.Build("sphere");
}

MeshPtr MakeCapsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  height = std::max(height, 2 * radius);
  float half = height * 0.5f - radius;  // half the straight part
  std::vector<Row> rows;
  // Top cap down to its equator, then the bottom cap from its equator: the band between
  // the two equators is the straight side.
  for (int i = 0; i <= 2 * rings; ++i) {
    float theta = kPi * 0.5f * float(i) / float(rings);
    float s = i == 0 || i == 2 * rings ? 0.0f : std::sin(theta);
    float c = std::cos(theta);
    auto row = [&](float offset) {
      float y = radius * c + offset;
      rows.push_back({radius * s, y, c, (y + height * 0.5f) / height, s});
    };
    if (i < rings) {
      row(half);
    } else if (i == rings) {
      row(half);
      row(-half);
    } else {
      row(-half);
    }
  }
  Builder b;
  Revolve(b, rows, segments);
  return b.Build("capsule");
}

MeshPtr MakePlane(float width, float depth, int cells) {
  cells = std::max(cells, 1);
  Builder b;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) {
      float u = float(x) / float(cells), v = float(z) / float(cells);
      b.Add({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
    }
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      int a = z * (cells + 1) + x;
      b.Quad(a, a + 1, a + cells + 2, a + cells + 1);
    }
  return b.Build("plane");
}

MeshPtr MakeCylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  float h = height * 0.5f;
  Builder b;
  // The side, then each cap with its own flat-facing vertices.
  Revolve(b, {{radius, h, 0, 1, 1}, {radius, -h, 0, 0, 1}}, segments);
  for (float side : {1.0f, -1.0f}) {
    Vec3 n(0, side, 0);
    int centre = b.Add({0, side * h, 0}, n, {0.5f, 0.5f});
    int ring = static_cast<int>(b.v.size());
    for (int s = 0; s <= segments; ++s) {
      float phi = 2 * kPi * float(s) / float(segments);
      float c = std::cos(phi), sn = std::sin(phi);
      b.Add({radius * c, side * h, radius * sn}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
    }
    for (int s = 0; s < segments; ++s) b.Triangle(centre, ring + s, ring + s + 1);
  }
  return b.Build("cylinder");
}

bool IsPrimitiveName(std::string_view name) {
  return name == "box" || name == "cube" || name == "sphere" || name == "capsule" || name == "plane" ||
         name == "cylinder";
}

MeshPtr PrimitiveMesh(std::string_view name) {
  static std::map<std::string, MeshPtr, std::less<>> built;
  if (name == "cube") name = "box";
  if (auto it = built.find(name); it != built.end()) return it->second;
  MeshPtr m;
  if (name == "box")
    m = MakeBox();
  else if (name == "sphere")
    m = MakeSphere();
  else if (name == "capsule")
    m = MakeCapsule();
  else if (name == "plane")
    m = MakePlane();
  else if (name == "cylinder")
    m = MakeCylinder();
  if (m) built.emplace(std::string(name), m);
  return m;
}

}  // namespace render
