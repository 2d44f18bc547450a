// Cost of one physics step (0.02 s) for a course's worth of bodies: four trampolines of
// 10 x 10 spring-held boxes (stiffer towards the rim, over a static flat mesh) and four
// ragdolls of six jointed capsules on the ground.
//  - Settled: nothing disturbs the scene after it came to rest (bodies may sleep).
//  - Busy: every step each spring box nudges its four neighbours towards its height with
//    velocity changes (as the trampoline surface does every frame), a ball bounces on
//    each trampoline and the ragdolls are dropped again every two seconds, so nothing
//    sleeps.
// Target: well under 1 ms per step, since the whole headless gameplay frame has 1 ms; the
// busy step at most one step of the bare prototype of four trampolines
// (shared/peers/limit-trampolines.cpp) measured in the same run (scripts/bench.sh).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "physics/Colliders.h"
#include "physics/Joints.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "physics/SpringJoint.h"

namespace {

using namespace engine;

constexpr int kHalf = 5;  // 2 x 5 springs per side
constexpr float kBoxHeight = 3;
constexpr float kSpringMax = 5;

struct Trampoline {
  // The index is (x + 5) * 10 + (z + 5), so the spring at x 0, z 0 is number 55; Nudge finds
  // neighbours by this order.
  std::vector<Rigidbody*> bodies;  // row by row
  Rigidbody* ball = nullptr;
  Vec3 at;
};

struct Ragdoll {
  std::vector<GameObject*> parts;
  std::vector<Vec3> start;
};

Trampoline MakeTrampoline(Vec3 at) {
  Trampoline t;
  t.at = at;
  GameObject* root = CreateObject("Trampoline");
  root->SetPosition(at);
  std::vector<Vec3> verts;
  std::vector<int> tris;
  const int n = 2 * kHalf;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) verts.push_back({float(c - kHalf), 0, float(r - kHalf)});
  // Each of the 9 x 9 cells becomes two triangles with the same winding: for c = 1, r = 1 the
  // vertices 10, 11, 1 and then 1, 0, 10.
  for (int c = 1; c < n; ++c)
    for (int r = 1; r < n; ++r) {
      auto V = [&](int cc, int rr) { return cc + n * rr; };
      tris.insert(tris.end(), {V(c - 1, r), V(c, r), V(c, r - 1), V(c, r - 1), V(c - 1, r - 1), V(c - 1, r)});
    }
  root->AddComponent<MeshCollider>()->SetMesh(verts, tris);
  Vec3 base = at - Vec3(0, kBoxHeight, 0);
  for (int x = -kHalf; x < kHalf; ++x)
    for (int z = -kHalf; z < kHalf; ++z) {
      GameObject* spring = CreateObject("Spring", root);
      spring->SetPosition(base + Vec3(float(x), 0, float(z)));
      GameObject* body = CreateObject("Body", spring);
      // 3 below the mesh and then 5 up: the body starts 2 above the mesh, at height 8 for a
      // trampoline at height 6.
      body->SetPosition(spring->position() + Vec3(0, kSpringMax, 0));
      body->SetLocalScale({0.75f, kBoxHeight, 0.75f});
      body->AddComponent<BoxCollider>();
      auto* rb = body->AddComponent<Rigidbody>();
      rb->constraints = RigidbodyConstraints::FreezeRotation;
      auto* joint = body->AddComponent<SpringJoint>();
      // The ring counts from 0 at the centre to 5 at the rim, giving a stiffness from 1000 to
      // 3000. As x and z run from -5 to 4, the sides at 4 only reach ring 4, so 2600. The cast to
      // float on the next line keeps ring / kHalf from being cut to a whole number.
      int ring = std::max(std::abs(x), std::abs(z));
      joint->spring = 1000 * (1 + float(ring) / kHalf * 2);
      joint->connectedAnchor = spring->position() + Vec3(0, kSpringMax, 0);
      t.bodies.push_back(rb);
    }
  GameObject* ball = CreateObject("Ball");
  ball->SetPosition(at + Vec3(0.3f, 4, 0.2f));
  ball->AddComponent<SphereCollider>()->radius = 0.4f;
  t.ball = ball->AddComponent<Rigidbody>();
  t.ball->mass = 2;
  return t;
}

Ragdoll MakeRagdoll(Vec3 at) {
  struct Part {
    Vec3 offset;
    int parent;
    Vec3 anchor;
  };
  // A parent index must be that of an earlier row, as the loop looks the parent up among the parts
  // already built; -1 means no joint. The anchor is an offset from the part itself: part 1 sits
  // 0.6 above part 0 and its anchor is 0.3 down, halfway between the two.
  const Part parts[] = {
      {{0, 0, 0}, -1, {}},           {{0, 0.6f, 0}, 0, {0, -0.3f, 0}},    {{0, 1.2f, 0}, 1, {0, -0.3f, 0}},
      {{-0.6f, 0.8f, 0}, 1, {0.3f, 0, 0}}, {{0.6f, 0.8f, 0}, 1, {-0.3f, 0, 0}}, {{0, -0.6f, 0}, 0, {0, 0.3f, 0}},
  };
  Ragdoll r;
  for (const Part& p : parts) {
    GameObject* o = CreateObject("Part");
    o->SetPosition(at + p.offset);
    auto* cap = o->AddComponent<CapsuleCollider>();
    cap->radius = 0.15f;
    cap->height = 0.6f;
    cap->direction = p.anchor.x != 0 ? 0 : 1;
    o->AddComponent<Rigidbody>()->mass = 3;
    if (p.parent >= 0) {
      auto* j = o->AddComponent<CharacterJoint>();
      j->connectedBody = r.parts[size_t(p.parent)]->GetComponent<Rigidbody>();
      j->anchor = p.anchor;
      j->axis = p.anchor.x != 0 ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    }
    r.parts.push_back(o);
    r.start.push_back(o->position());
  }
  r.parts[1]->GetComponent<Rigidbody>()->AddTorque({0, 0, 20}, ForceMode::Impulse);
  return r;
}

struct Course {
  ManualClock clock;
  std::unique_ptr<World> world;
  std::vector<Trampoline> trampolines;
  std::vector<Ragdoll> ragdolls;
  PhysicsWorld* physics = nullptr;
  int step = 0;
  std::string dataDir;

  Course() {
    WorldConfig cfg;
    cfg.clock = &clock;
    cfg.headless = true;
    char dir[] = "/tmp/trooper-physics-bench-XXXXXX";
    dataDir = mkdtemp(dir) ? dir : "/tmp";
    cfg.dataDir = dataDir;
    // CreateObject is given no world, so the world has to exist before anything is built.
    world = std::make_unique<World>(cfg);
    GameObject* ground = CreateObject("Ground");
    ground->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
    for (int i = 0; i < 4; ++i) trampolines.push_back(MakeTrampoline({float(i) * 20, 6, 0}));
    for (int i = 0; i < 4; ++i) ragdolls.push_back(MakeRagdoll({float(i) * 20, 3, 15}));
    physics = &PhysicsWorld::Get();
  }
  ~Course() {
    world.reset();
    std::error_code ec;
    // If mkdtemp failed, dataDir is the shared /tmp itself, which must not be removed.
    if (dataDir != "/tmp") std::filesystem::remove_all(dataDir, ec);
  }

  void Nudge() {
    const int n = 2 * kHalf;
    for (Trampoline& t : trampolines)
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          Rigidbody* self = t.bodies[size_t(i * n + j)];
          float h = self->gameObject().position().y;
          const int di[] = {1, -1, 0, 0}, dj[] = {0, 0, 1, -1};
          for (int k = 0; k < 4; ++k) {
            int a = i + di[k], b = j + dj[k];
            if (a < 0 || b < 0 || a >= n || b >= n) continue;
            Rigidbody* other = t.bodies[size_t(a * n + b)];
            float d = h - other->gameObject().position().y;
            // A neighbour 0.1 lower gets 0.1 * 500 * 0.005 = 0.25 upwards, one 0.1 higher gets 0.1
            // * 500 * 0.03 = 1.5 downwards. Each pair is visited from both sides, so both happen.
            other->AddForce({0, d * 500 * (d < 0 ? 0.03f : 0.005f), 0}, ForceMode::VelocityChange);
          }
        }
  }

  void Redrop() {
    for (Ragdoll& r : ragdolls)
      for (size_t i = 0; i < r.parts.size(); ++i) {
        // Every part goes back to its start pose, so the jointed parts fit together again, and its
        // velocity is cleared so that the new fall does not carry on the old one.
        r.parts[i]->SetPositionAndRotation(r.start[i], kIdentityQuat);
        r.parts[i]->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
      }
    for (Trampoline& t : trampolines) {
      t.ball->gameObject().SetPosition(t.at + Vec3(0.3f, 4, 0.2f));
      t.ball->SetVelocity({0, 0, 0});
    }
  }

  void Disturb() {
    Nudge();
    // 100 steps of 0.02 s are two seconds. Step 0 counts too, and after the 250 warm-up steps the
    // first drop inside the timed loop comes at step 300.
    if (step % 100 == 0) Redrop();
  }
  void Step() {
    // Calls the physics directly and not through World::Tick, so nothing else of a frame is timed.
    physics->FixedStep(World::kFixedDeltaTime);
    ++step;
  }
};

// The disturbances are gameplay's work, not the step's: they run outside the timing.
void Run(benchmark::State& state, bool busy) {
  Course course;
  // Five simulated seconds pass untimed, so that the settled run measures the scene after its
  // first fall and not during it.
  for (int i = 0; i < 250; ++i) {
    if (busy) course.Disturb();
    course.Step();
  }
  for (auto _ : state) {
    if (busy) {
      state.PauseTiming();
      course.Disturb();
      state.ResumeTiming();
    }
    course.Step();
  }
  // Taken after the last step, so the counters show the final state, not an average.
  auto s = course.physics->stats();
  state.counters["bodies"] = s.bodies;
  state.counters["awake"] = s.awakeBodies;
  state.counters["touching"] = s.touchingPairs;
}

void BM_PhysicsStep_Settled(benchmark::State& state) { Run(state, false); }
void BM_PhysicsStep_Busy(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_PhysicsStep_Settled)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PhysicsStep_Busy)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
