// A trampoline: a square grid of springs with a generated surface stretched over their
// bodies. At start it makes 2 x size springs per side, stiffer towards the rim, and the
// flat surface mesh (also the trampoline's collider, which keeps that flat shape); each
// frame the surface's vertices move towards the springs' bodies, so it dips where the
// character lands.
//
// The grid point (x, z), x and z from -size to size - 1, is springs[x + size][z + size];
// its vertex is c + 2 size r, with column c = x + size and row r = z + size.
//
// The surface is sent to the mesh (and its normals recomputed) only in frames in which a
// vertex moved visibly; a trampoline whose springs sleep costs a glance at their bodies.
//
// The flat collider is the bed the character is thrown from: the springs' own bodies pass
// through it, so that a landing first presses them down and then meets the bed.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneFile.h"
#include "gameplay/course/Spring.h"
#include "render/Mesh.h"
#include "render/MeshFilter.h"

class TrampolineManager : public engine::Component {
  ENGINE_COMPONENT(TrampolineManager)
 public:
  engine::TemplateRef springTemplate;
  float distance = 1;
  int32_t size = 5;
  engine::Vec3 initPos{0, 0, 0};
  float minForce = 1000;
  float maxMult = 3;
  float boxHeight = 3;
  // The share of the way each vertex moves towards its body per frame. The default trails
  // the springs by several frames, so a quick landing's dip barely shows; a designer can
  // let the mat follow closer.
  float surfaceFollow = 0.15f;
  render::MeshPtr mesh;
  std::vector<std::vector<engine::Ref<Spring>>> springs;
  std::vector<engine::Vec3> vertices;
  std::vector<int32_t> triangles;

  // Stiffness of a spring on ring max(|x|, |z|) of the grid.
  static float RingStiffness(int ring, int size, float minForce, float maxMult);
  // The triangle list of a grid of 2 x size points per side: 6 (2 size)^2 entries, the
  // (2 size - 1)^2 quads first and zeros after them.
  static std::vector<int32_t> GridTriangles(int size);
  // Texture coordinates stretching one picture over the whole grid (the mat), 0 to 1 along
  // each side, in the vertices' order.
  static std::vector<engine::Vec2> GridUV(int size);

  // Whether the world point `at` is over (or under) the mat, inside its edges.
  bool Covers(const engine::Vec3& at) const;
  // How deep the mat's surface is pressed in: its highest vertex's height minus its
  // lowest (0 while it is flat, before Start too).
  float Dent() const;

  void Start() override;
  void Update() override;

  template <class V>
  void VisitFields(V& v) {
    v("springTemplate", springTemplate);
    v("distance", distance);
    v("size", size);
    v("initPos", initPos);
    v("minForce", minForce);
    v("maxMult", maxMult);
    v("boxHeight", boxHeight);
    v("surfaceFollow", surfaceFollow);
    v("mesh", mesh);
    v("springs", springs);
    v("vertices", vertices);
    v("triangles", triangles);
  }

 private:
  void BuildGrid();
  void PassBedThroughSprings();
  // Each spring's neighbours from the grid: the cells around it that a sphere of the
  // spacing's radius around its body meets, as one query at the middle of the grid finds
  // them, instead of a query per spring.
  void ConnectNeighbors();
  // Whether a body moved since the vertices last caught up with the bodies.
  bool AnyBodyMoved() const;
  // The springs' bodies, in vertex order, and their transform versions when last read.
  std::vector<engine::Ref<engine::GameObject>> bodies_;
  std::vector<unsigned> seen_;
  std::vector<engine::Vec3> at_;  // their world positions at those versions
  unsigned seenSelf_ = 0;  // the trampoline's own, which moves every vertex's target
  unsigned seenWatched_ = ~0u;  // the watched transform serial when last found settled
  // The vertices reached their bodies (closer than kStill) and no body moved since.
  bool settled_ = false;
  // A vertex step below this (a hundredth of a millimetre) is not worth a new mesh.
  static constexpr float kStill = 1e-5f;
};
