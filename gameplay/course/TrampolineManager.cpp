/*
 * Lays out a square grid of spring objects, tells each spring its neighbours, and keeps a mesh
 * following the springs' bodies. Start builds in a fixed order: the per-vertex arrays are sized
 * first, the grid fills them, and the neighbour lookup and collision exemptions then read the
 * bodies the grid stored. Update moves the vertices part of the way towards those bodies and sends
 * the mesh on. Transform versions and a settled flag, shared by Update and its movement check, let
 * a still trampoline skip that work.
 */
#include "gameplay/course/TrampolineManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "physics/Collider.h"
#include "physics/Colliders.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"
#include "render/MeshFilter.h"

// Grows linearly with the ring. With a minimum of 1000, a multiplier of 3 and a grid size of 5,
// ring 0 gives 1000, ring 4 gives 2600 and ring 5 gives 3000. Grid points run from -5 to 4, so
// ring 5 occurs only along x = -5 and z = -5.
float TrampolineManager::RingStiffness(int ring, int gridSize, float minForceValue, float maxMultValue) {
  if (gridSize <= 0) return minForceValue;
  return minForceValue * (1 + static_cast<float>(ring) / static_cast<float>(gridSize) * (maxMultValue - 1));
}

// Size 1 gives n = 2 and 24 entries: one quad, written as 2, 3, 1, 1, 0, 2, then 18 zeros. The
// zeros form triangles with all corners on vertex 0, which have no area.
std::vector<int32_t> TrampolineManager::GridTriangles(int gridSize) {
  const int n = 2 * std::max(gridSize, 0);
  std::vector<int32_t> out(static_cast<size_t>(6 * n * n), 0);
  auto V = [n](int c, int r) { return c + n * r; };
  size_t i = 0;
  for (int c = 1; c < n; ++c)
    for (int r = 1; r < n; ++r)
      for (int index : {V(c - 1, r), V(c, r), V(c, r - 1), V(c, r - 1), V(c - 1, r - 1), V(c - 1, r)})
        out[i++] = index;
  return out;
}

std::vector<engine::Vec2> TrampolineManager::GridUV(int gridSize) {
  const int n = 2 * std::max(gridSize, 0);
  std::vector<engine::Vec2> out(static_cast<size_t>(n * n));
  const float last = n > 1 ? static_cast<float>(n - 1) : 1.0f;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) out[static_cast<size_t>(c + n * r)] = {static_cast<float>(c) / last, static_cast<float>(r) / last};
  return out;
}

bool TrampolineManager::Covers(const engine::Vec3& at) const {
  if (size < 1) return false;
  // The grid's vertices lie from -size to size - 1 spacings of the trampoline's own origin.
  const engine::Vec3 local = gameObject().InverseTransformPoint(at);
  // With size 5 and distance 1 the mat runs from -5 to 4 on both axes, edges included, so it is
  // not centred on the origin.
  const float lo = -distance * static_cast<float>(size), hi = distance * static_cast<float>(size - 1);
  return local.x >= lo && local.x <= hi && local.z >= lo && local.z <= hi;
}

float TrampolineManager::Dent() const {
  if (vertices.empty()) return 0;
  const auto [lo, hi] = std::minmax_element(vertices.begin(), vertices.end(),
                                            [](const engine::Vec3& a, const engine::Vec3& b) { return a.y < b.y; });
  return hi->y - lo->y;
}

void TrampolineManager::Start() {
  // Leaving here means no mesh is made, which is what Update tests before it does anything.
  if (size < 1) {
    engine::Log::Error("TrampolineManager on '" + gameObject().name() + "': size must be at least 1");
    return;
  }
  initPos = gameObject().position() - engine::Vec3(0, boxHeight, 0);
  if (surfaceFollow < 0 || surfaceFollow > 1)
    engine::Log::Warning("TrampolineManager on '" + gameObject().name() + "': surfaceFollow must be from 0 to 1");
  auto* filter = gameObject().AddComponent<render::MeshFilter>();
  mesh = std::make_shared<render::Mesh>(gameObject().name() + " surface");
  const int n = 2 * size;
  springs.assign(static_cast<size_t>(n), std::vector<engine::Ref<Spring>>(static_cast<size_t>(n)));
  vertices.assign(static_cast<size_t>(n * n), engine::Vec3(0, 0, 0));
  triangles.assign(static_cast<size_t>(6 * n * n), 0);
  bodies_.assign(static_cast<size_t>(n * n), nullptr);
  // The value ~0u stands for a version not yet read, so that the first Update fetches the bodies'
  // positions.
  seen_.assign(static_cast<size_t>(n * n), ~0u);
  at_.assign(static_cast<size_t>(n * n), engine::Vec3(0, 0, 0));
  BuildGrid();
  ConnectNeighbors();
  triangles = GridTriangles(size);

  mesh->Clear();
  mesh->SetVertices(vertices);
  mesh->SetTriangles(triangles);
  mesh->SetUV(GridUV(size));
  mesh->RecalculateNormals();
  filter->SetMesh(mesh);
  if (auto* bed = gameObject().GetComponent<engine::MeshCollider>()) bed->SetMesh(vertices, triangles);
  PassBedThroughSprings();
}

void TrampolineManager::BuildGrid() {
  for (int x = -size; x < size; ++x) {
    for (int z = -size; z < size; ++z) {
      engine::GameObject* copy = engine::Instantiate(springTemplate, &gameObject());
      // Giving up here leaves the remaining cells as empty references, which the later loops have
      // to skip.
      if (!copy) return;  // no template: logged once by the copy
      Spring* spring = copy->GetComponent<Spring>();
      if (!spring) {
        engine::Log::Error("TrampolineManager on '" + gameObject().name() + "': the spring template has no Spring");
        engine::Destroy(copy);
        return;
      }
      const int ring = std::max(std::abs(x), std::abs(z));
      spring->SetForce(RingStiffness(ring, size, minForce, maxMult), minForce);
      spring->dist = distance;
      copy->SetPosition({initPos.x + distance * static_cast<float>(x), initPos.y, initPos.z + distance * static_cast<float>(z)});
      const int c = x + size, r = z + size;
      const size_t v = static_cast<size_t>(c + 2 * size * r);
      if (auto* body = copy->GetComponentInChildren<engine::Rigidbody>(true)) {
        // ConnectNeighbors measures the colliders at their scaled size, so the scale has to be set
        // before it runs.
        body->gameObject().SetLocalScale({0.75f * distance, boxHeight, 0.75f * distance});
        bodies_[v] = &body->gameObject();
      }
      springs[static_cast<size_t>(c)][static_cast<size_t>(r)] = spring;
      vertices[v] = {distance * static_cast<float>(x), 0, distance * static_cast<float>(z)};
    }
  }
}

namespace {

// Whether a sphere meets a body's colliders as they stand (boxes and spheres; nothing for
// other kinds, which leave the grid to the springs' own queries).
std::optional<bool> SphereMeetsBody(const engine::GameObject& body, const engine::Vec3& centre, float radius) {
  // A body without solid colliders counts as not met. One solid collider of another kind makes the
  // whole answer unknown, even if an earlier one was met.
  bool meets = false;
  for (const engine::Collider* c : body.GetComponentsInChildren<engine::Collider>()) {
    if (c->isTrigger) continue;
    const engine::ShapeDesc d = c->Describe();
    const engine::GameObject& o = c->gameObject();
    const engine::Vec3 scale = glm::abs(o.lossyScale());
    const engine::Vec3 local = o.InverseTransformPoint(centre) * scale;  // unscaled axes, world units
    const engine::Vec3 at = d.center * scale;
    if (d.kind == engine::ShapeDesc::Kind::Box) {
      const engine::Vec3 half = glm::abs(d.size) * scale * 0.5f;
      // This is the box's point nearest the sphere's centre, or the centre itself when it lies
      // inside the box, which gives distance 0.
      const engine::Vec3 nearest = glm::clamp(local, at - half, at + half);
      meets = meets || glm::dot(local - nearest, local - nearest) <= radius * radius;
    } else if (d.kind == engine::ShapeDesc::Kind::Sphere) {
      const float r = d.radius * std::max({scale.x, scale.y, scale.z}) + radius;
      meets = meets || glm::dot(local - at, local - at) <= r * r;
    } else {
      return std::nullopt;
    }
  }
  return meets;
}

}  // namespace

void TrampolineManager::ConnectNeighbors() {
  const int n = 2 * size;
  auto cell = [n](int c, int r) { return static_cast<size_t>(c + n * r); };
  auto bodyAt = [&](int c, int r) -> engine::Rigidbody* {
    engine::GameObject* o = bodies_[cell(c, r)].get();
    return o ? o->GetComponent<engine::Rigidbody>() : nullptr;
  };
  // Every spring of the grid sees the same pattern of cells around it: the ones whose bodies
  // a sphere of its `dist` around its own body meets, found once at the spring nearest the
  // middle (the springs' boxes are square, so the pattern is the same mirrored and turned,
  // which also completes it at a small grid's rim).
  const int mc = n / 2, mr = n / 2;
  engine::Rigidbody* middle = bodyAt(mc, mr);
  Spring* middleSpring = springs[static_cast<size_t>(mc)][static_cast<size_t>(mr)].get();
  if (!middle || !middleSpring || !(distance > 0)) return;  // each spring finds its own then
  const engine::Vec3 centre = middle->gameObject().position();
  // One cell more than the radius spans, because a box can reach into the sphere while its own
  // centre lies outside. With dist equal to distance this is 2.
  const int reach = static_cast<int>(std::ceil(middleSpring->dist / distance)) + 1;
  std::set<std::pair<int, int>> pattern;
  for (int dc = -reach; dc <= reach; ++dc)
    for (int dr = -reach; dr <= reach; ++dr) {
      const int c = mc + dc, r = mr + dr;
      if ((dc == 0 && dr == 0) || c < 0 || r < 0 || c >= n || r >= n) continue;
      engine::GameObject* o = bodies_[cell(c, r)].get();
      if (!o) continue;
      // With level unit-box colliders, spacing 1 and radius 1, a box's half-width is 0.375: the
      // adjacent box is 0.625 away and the diagonal one about 0.88, so both are met, while a box
      // two cells off is 1.625 away and is not. That makes eight neighbours.
      const std::optional<bool> meets = SphereMeetsBody(*o, centre, middleSpring->dist);
      // Leaves before any spring was given neighbours, so the grid does not end up with a mixture
      // of both ways.
      if (!meets) return;
      if (!*meets) continue;
      for (int sc : {-1, 1})
        for (int sr : {-1, 1}) {
          // An offset of (1, 0) also adds (-1, 0), (0, 1) and (0, -1). At size 1 the middle cell
          // (1, 1) has cells only on its lower sides, and this supplies the others. The set drops
          // repeats, so a neighbour is listed once.
          pattern.insert({sc * dc, sr * dr});
          pattern.insert({sr * dr, sc * dc});
        }
    }
  std::vector<Spring::Neighbor> around;
  for (int c = 0; c < n; ++c)
    for (int r = 0; r < n; ++r) {
      Spring* spring = springs[static_cast<size_t>(c)][static_cast<size_t>(r)].get();
      if (!spring) continue;
      around.clear();
      for (const auto& [dc, dr] : pattern) {
        const int nc = c + dc, nr = r + dr;
        if (nc < 0 || nr < 0 || nc >= n || nr >= n) continue;
        around.push_back({bodyAt(nc, nr), springs[static_cast<size_t>(nc)][static_cast<size_t>(nr)].get()});
      }
      spring->SetNeighbors(around);
    }
}

// The pairs are set up once, from Start, after the grid exists; a bed collider disabled at that
// time is left out.
void TrampolineManager::PassBedThroughSprings() {
  for (engine::Collider* bed : gameObject().GetComponents<engine::Collider>()) {
    if (!bed->isActiveAndEnabled()) continue;
    for (const auto& body : bodies_)
      if (engine::GameObject* o = body.get())
        for (engine::Collider* c : o->GetComponentsInChildren<engine::Collider>()) engine::Physics::IgnoreCollision(*bed, *c);
  }
}

bool TrampolineManager::AnyBodyMoved() const {
  // The bodies carry physics, whose objects' moves are followed: while none of those
  // moved anywhere, none of these did.
  if (engine::GameObject::watchedTransformSerial() == seenWatched_) return false;
  for (size_t i = 0; i < bodies_.size(); ++i)
    if (const engine::GameObject* body = bodies_[i].get(); body && body->transformVersion() != seen_[i]) return true;
  return gameObject().transformVersion() != seenSelf_;
}

void TrampolineManager::Update() {
  if (!mesh || bodies_.empty()) return;
  if (settled_ && !AnyBodyMoved()) {
    // The serial changed because of something else; storing it lets the next check end at its
    // first comparison again.
    seenWatched_ = engine::GameObject::watchedTransformSerial();
    return;
  }
  // Dropping the stored serial makes the first check after settling compare the bodies one by one
  // before the shortcut is used again.
  seenWatched_ = ~0u;
  const engine::Vec3 p = gameObject().position();
  seenSelf_ = gameObject().transformVersion();
  const float follow = std::clamp(surfaceFollow, 0.0f, 1.0f);
  bool moved = false;
  for (size_t i = 0; i < bodies_.size(); ++i) {
    engine::GameObject* body = bodies_[i].get();
    if (!body) continue;
    // A body's world position is read again only after it (or a parent) moved.
    if (const unsigned v = body->transformVersion(); v != seen_[i]) {
      seen_[i] = v;
      at_[i] = body->position();
    }
    const engine::Vec3 b = at_[i];
    // Aims half a boxHeight above the body's position: with boxHeight 3, a body 1.5 below the
    // trampoline gives height 0, the flat surface.
    const engine::Vec3 target{b.x - p.x, b.y - p.y + boxHeight * 0.5f, b.z - p.z};
    // A share of what is left, so the gap shrinks by the same factor each frame: at 0.15, a vertex
    // heading for a dip of 1 is at 0.15, then 0.2775. The pace depends on frames, not on time.
    const engine::Vec3 step = (target - vertices[i]) * follow;
    vertices[i] += step;
    moved = moved || glm::dot(step, step) > kStill * kStill;
  }
  // The bodies may have stopped while the surface still trails them, so settling waits for the
  // vertices. Steps too small to send stay in vertices and go out with the next larger one.
  settled_ = !moved;
  if (!moved) return;
  mesh->SetVertices(vertices);
  mesh->RecalculateNormals();
}
