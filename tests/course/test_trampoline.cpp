#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <string>

#include "engine/SceneFile.h"
#include "gameplay/course/Spring.h"
#include "gameplay/course/TrampolineManager.h"
#include "physics/Colliders.h"
#include "physics/Physics.h"
#include "physics/PhysicsFixture.h"
#include "render/MeshFilter.h"

namespace {

using engine::Json;
using engine::Vec3;

// A spring template as the course uses one: the body (rigid body, box, spring joint) is a
// child; no gravity, so that a body at its rest point stays there exactly.
Json SpringTemplate(float springMax) {
  Json body = {{"name", "Body"},
               {"components", Json::array({{{"type", "Rigidbody"}, {"mass", 0.1}, {"useGravity", false},
                                            {"constraints", {"FreezePositionX", "FreezePositionZ", "FreezeRotation"}}},
                                           {{"type", "BoxCollider"}},
                                           {{"type", "SpringJoint"}, {"damper", 0.5}}})}};
  return {{"name", "Spring"},
          {"components", Json::array({{{"type", "Spring"}, {"springMax", springMax}}})},
          {"children", Json::array({body})}};
}

class TrampolineTest : public testing_support::PhysicsTest {
 protected:
  // A trampoline at `at` with the spring template above; `meshCollider` gives it the
  // flat collider the surface mesh is shared with.
  TrampolineManager* Trampoline(int size, Vec3 at = {0, 10, 0}, float springMax = 5, bool meshCollider = true) {
    WriteResource("Test/Spring", SpringTemplate(springMax).dump());
    engine::GameObject* o = Object("Trampoline", at);
    o->SetTag("tramp");
    if (meshCollider) o->AddComponent<engine::MeshCollider>();
    auto* t = o->AddComponent<TrampolineManager>();
    t->springTemplate.path = "Test/Spring";
    t->size = size;
    Frame();
    return t;
  }
  static Spring* At(TrampolineManager* t, int x, int z) {
    return t->springs[static_cast<size_t>(x + t->size)][static_cast<size_t>(z + t->size)].get();
  }
  static float Stiffness(Spring* s) { return s->gameObject().GetComponentInChildren<engine::SpringJoint>()->spring; }
};

struct GridCase {
  int size;
  size_t springs, quads;
};
void PrintTo(const GridCase& c, std::ostream* os) {
  *os << "size " << c.size << ": " << c.springs << " springs, " << c.quads << " quads";
}
class TrampolineGridTest : public TrampolineTest, public testing::WithParamInterface<GridCase> {};

TEST_P(TrampolineGridTest, BuildsTheGridItsVerticesAndTheTriangleList) {
  const GridCase& c = GetParam();
  TrampolineManager* t = Trampoline(c.size);
  const int n = 2 * c.size;
  ASSERT_EQ(t->springs.size(), static_cast<size_t>(n));
  size_t count = 0;
  for (const auto& column : t->springs) {
    ASSERT_EQ(column.size(), static_cast<size_t>(n));
    for (const auto& s : column) count += s.get() != nullptr;
  }
  EXPECT_EQ(count, c.springs);
  EXPECT_EQ(t->gameObject().childCount(), static_cast<int>(c.springs));
  ASSERT_EQ(t->vertices.size(), c.springs);
  ASSERT_EQ(t->triangles.size(), 6 * c.springs);
  EXPECT_EQ(t->initPos, Vec3(0, 10 - t->boxHeight, 0));

  // Each spring sits on its grid point below the trampoline; its vertex is c + 2 size r.
  for (int x = -c.size; x < c.size; ++x)
    for (int z = -c.size; z < c.size; ++z) {
      Spring* s = At(t, x, z);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->gameObject().position(), Vec3(float(x), 10 - t->boxHeight, float(z)));
      const Vec3 v0(float(x), 0, float(z));
      const size_t index = static_cast<size_t>((x + c.size) + n * (z + c.size));
      EXPECT_NEAR(t->vertices[index].x, v0.x, 1e-5f);
      EXPECT_NEAR(t->vertices[index].z, v0.z, 1e-5f);
      EXPECT_EQ(s->rb->gameObject().localScale(), Vec3(0.75f, t->boxHeight, 0.75f));
      EXPECT_EQ(s->dist, t->distance);
      EXPECT_EQ(s->neighborForce, t->minForce);
    }

  // The quads fill the list from its start; the rest stays 0.
  size_t filled = 6 * c.quads;
  for (size_t i = filled; i < t->triangles.size(); ++i) ASSERT_EQ(t->triangles[i], 0) << i;
  // The first quad: column 1, row 1.
  const std::vector<int32_t> first = {n, n + 1, 1, 1, 0, n};
  EXPECT_EQ(std::vector<int32_t>(t->triangles.begin(), t->triangles.begin() + 6), first);

  // The mesh is the filter's, with the same vertices and triangles; the collider has the flat copy.
  auto* filter = t->gameObject().GetComponent<render::MeshFilter>();
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->sharedMesh, t->mesh);
  EXPECT_EQ(t->mesh->triangles().size(), t->triangles.size());
  EXPECT_EQ(t->mesh->normals().size(), c.springs);
  // One picture (the mat) spans the grid from corner to corner.
  ASSERT_EQ(t->mesh->uv().size(), c.springs);
  EXPECT_EQ(t->mesh->uv().front(), engine::Vec2(0, 0));
  EXPECT_EQ(t->mesh->uv().back(), engine::Vec2(1, 1));
  EXPECT_EQ(t->mesh->uv()[static_cast<size_t>(n - 1)], engine::Vec2(1, 0)) << "u runs along x";
  auto* bed = t->gameObject().GetComponent<engine::MeshCollider>();
  ASSERT_NE(bed->sharedMesh, nullptr);
  EXPECT_EQ(bed->sharedMesh->triangles, t->triangles);
  for (const Vec3& v : bed->sharedMesh->vertices) EXPECT_EQ(v.y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TrampolineGridTest,
                         testing::Values(GridCase{1, 4, 1}, GridCase{5, 100, 81}),
                         [](const auto& info) { return "size" + std::to_string(info.param.size); });

TEST(TrampolineTrianglesTest, SizeOneHasOneQuadAndEighteenZeros) {
  const std::vector<int32_t> expected = {2, 3, 1, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(TrampolineManager::GridTriangles(1), expected);
}

TEST_F(TrampolineTest, SpringsStiffenTowardsTheRim) {
  TrampolineManager* t = Trampoline(5);
  EXPECT_FLOAT_EQ(Stiffness(At(t, -5, -5)), 3000);  // ring 5: minForce x maxMult
  EXPECT_FLOAT_EQ(Stiffness(At(t, 0, 0)), 1000);    // ring 0: minForce
  EXPECT_FLOAT_EQ(Stiffness(At(t, 4, 0)), 1000 * (1 + 4.0f / 5 * 2));  // ring 4
  EXPECT_FLOAT_EQ(Stiffness(At(t, -1, 3)), 1000 * (1 + 3.0f / 5 * 2));  // ring 3
  EXPECT_FLOAT_EQ(At(t, 4, 0)->force, Stiffness(At(t, 4, 0)));
}

TEST_F(TrampolineTest, SpringsPlaceTheirBodiesAtTheRestPointOfTheirJoint) {
  TrampolineManager* t = Trampoline(1);
  Spring* s = At(t, -1, 0);
  const Vec3 rest = s->gameObject().position() + Vec3(0, s->springMax, 0);
  EXPECT_EQ(s->rb->gameObject().position(), rest);
  auto* joint = s->rb->gameObject().GetComponent<engine::SpringJoint>();
  EXPECT_EQ(joint->connectedAnchor, rest);
}

TEST_F(TrampolineTest, TheSurfaceMovesTowardsTheBodiesAFifthAndMoreAFrame) {
  TrampolineManager* t = Trampoline(5);
  // After the first frame's update: 15 % of the way to springMax - boxHeight / 2 = 3.5.
  for (const Vec3& v : t->vertices) ASSERT_NEAR(v.y, 0.15f * 3.5f, 1e-4f);
  Frames(60);
  for (const Vec3& v : t->vertices) ASSERT_NEAR(v.y, 3.5f, 1e-3f);
  // A body pushed down: its vertex follows, the mesh with it.
  Spring* s = At(t, 0, 0);
  s->rb->gameObject().SetPosition(s->rb->gameObject().position() - Vec3(0, 1, 0));
  engine::Physics::SyncTransforms();
  t->Update();
  const size_t index = static_cast<size_t>(5 + 10 * 5);
  EXPECT_LT(t->vertices[index].y, 3.5f - 0.1f);
  EXPECT_EQ(t->mesh->vertices()[index], t->vertices[index]);
}

// The dent is read off the surface, not the bodies: it grows as the surface catches up.
TEST_F(TrampolineTest, TheDentIsTheSurfacesDepthAndTheMatCoversItsGridOnly) {
  TrampolineManager* t = Trampoline(5, {2, 10, -3});
  Frames(60);
  EXPECT_NEAR(t->Dent(), 0, 1e-3f);
  Spring* s = At(t, 0, 0);
  s->rb->gameObject().SetPosition(s->rb->gameObject().position() - Vec3(0, 1, 0));
  engine::Physics::SyncTransforms();
  t->Update();
  EXPECT_NEAR(t->Dent(), 0.15f, 2e-3f);
  t->Update();
  EXPECT_NEAR(t->Dent(), 0.15f + 0.85f * 0.15f, 2e-3f);
  // The grid runs from -5 to 4 spacings about the trampoline's origin, at any height.
  struct Point {
    Vec3 at;
    bool covered;
  };
  for (const Point& p : {Point{{2, 40, -3}, true}, Point{{-3, 0, -8}, true}, Point{{6, 10, 1}, true},
                         Point{{-3.1f, 10, -3}, false}, Point{{6.1f, 10, -3}, false}, Point{{2, 10, 1.1f}, false}})
    EXPECT_EQ(t->Covers(p.at), p.covered) << p.at.x << ", " << p.at.y << ", " << p.at.z;
}

TEST_F(TrampolineTest, NeighboursAreDrawnToEachOthersHeightSixTimesHarderDownwards) {
  TrampolineManager* t = Trampoline(1, {0, 10, 0}, 5, false);
  Frame();
  Spring* low = At(t, 0, 0);
  ASSERT_EQ(low->neighbors.size(), 3u);  // the other three, diagonal one included
  for (auto& n : low->neighbors) EXPECT_NE(n.get(), &low->rb->gameObject());
  Spring* high = At(t, -1, 0);
  high->rb->gameObject().SetPosition(high->rb->gameObject().position() + Vec3(0, 0.1f, 0));
  engine::Physics::SyncTransforms();
  const float before = high->rb->velocity().y;
  low->Update();  // sees `high` 0.1 above itself
  EXPECT_NEAR(high->rb->velocity().y - before, -0.1f * low->neighborForce * 0.03f, 1e-3f);
  const float lowBefore = low->rb->velocity().y;
  high->Update();  // sees `low` 0.1 below itself
  EXPECT_NEAR(low->rb->velocity().y - lowBefore, 0.1f * high->neighborForce * 0.005f, 1e-3f);
}

TEST_F(TrampolineTest, NeighboursListedInTheSceneAreReplacedByTheGatheredOnes) {
  TrampolineManager* t = Trampoline(1, {0, 10, 0}, 5, false);
  Spring* low = At(t, 0, 0);
  // As a scene file may give them: a list, and the gathering still to come. A list longer
  // than what is gathered must not leave the spring's lists out of step.
  low->doOnce = false;
  for (int i = 0; i < 6; ++i) low->neighbors.emplace_back(&low->gameObject());
  Frames(3);
  ASSERT_EQ(low->neighbors.size(), 3u);
  for (auto& n : low->neighbors) EXPECT_NE(n.get(), &low->gameObject());
}

TEST_F(TrampolineTest, SetForceSetsTheJointAndTheCoupling) {
  TrampolineManager* t = Trampoline(1);
  Spring* s = At(t, 0, -1);
  s->SetForce(123, 45);
  EXPECT_EQ(s->force, 123);
  EXPECT_EQ(Stiffness(s), 123);
  EXPECT_EQ(s->neighborForce, 45);
}

TEST_F(TrampolineTest, TheSpringsPassThroughTheirOwnBed) {
  TrampolineManager* t = Trampoline(1, {0, 1, 0}, 3);  // bodies 3 tall across the bed's plane
  Frames(30);
  Spring* s = At(t, 0, 0);
  auto* bed = t->gameObject().GetComponent<engine::Collider>();
  EXPECT_TRUE(engine::Physics::GetIgnoreCollision(*bed, *s->rb->gameObject().GetComponent<engine::Collider>()));
  // Not pushed out of the bed: still at rest where their joints hold them.
  EXPECT_NEAR(s->rb->gameObject().position().y, 1.0f, 1e-3f);
}

// ---- rest and waking --------------------------------------------------------------

class TrampolineRestTest : public TrampolineTest {
 protected:
  std::vector<engine::Rigidbody*> Bodies(TrampolineManager* t) {
    std::vector<engine::Rigidbody*> out;
    for (auto& column : t->springs)
      for (auto& s : column) out.push_back(s->rb.get());
    return out;
  }
  int Awake(TrampolineManager* t) {
    int n = 0;
    for (engine::Rigidbody* b : Bodies(t)) n += !b->IsSleeping();
    return n;
  }
  // Frames until every spring body sleeps; the seconds it took, or -1 within `limit`.
  float SecondsToSleep(TrampolineManager* t, float limit) {
    for (int f = 0; f < static_cast<int>(limit * 60); ++f) {
      if (Awake(t) == 0) return static_cast<float>(f) / 60;
      Frame();
    }
    return -1;
  }
};

TEST_F(TrampolineRestTest, AtRestItsBodiesSleepAndItsMeshIsNotRebuilt) {
  TrampolineManager* t = Trampoline(5);
  const float slept = SecondsToSleep(t, 4);
  EXPECT_GE(slept, 0) << Awake(t) << " of 100 bodies still awake after 4 s";
  // The surface caught up with its bodies and stays as it is.
  Frames(60);
  const unsigned version = t->mesh->version();
  const std::vector<Vec3> before = t->mesh->vertices();
  Frames(120);
  EXPECT_EQ(Awake(t), 0);
  EXPECT_EQ(t->mesh->version(), version);
  EXPECT_EQ(t->mesh->vertices(), before);
  for (const Vec3& v : t->vertices) EXPECT_NEAR(v.y, 3.5f, 1e-3f);
}

TEST_F(TrampolineRestTest, AfterAShakeEveryBodyFallsAsleepAgain) {
  // Springs shaken out of step settle a hair apart; those hairs must not keep waking
  // each other. The shipped trampoline: soft springs, light coupling.
  engine::GameObject* o = Object("Trampoline", {0, 10, 0});
  auto* t = o->AddComponent<TrampolineManager>();
  t->springTemplate.path = "GamePlay/Course/Spring";
  t->distance = 0.3f;
  t->minForce = 40;
  t->boxHeight = 0.6f;
  Frame();
  ASSERT_EQ(Bodies(t).size(), 100u);
  ASSERT_GE(SecondsToSleep(t, 4), 0);
  int i = 0;
  for (engine::Rigidbody* b : Bodies(t))
    if (i++ % 7 == 0) b->gameObject().SetPosition(b->gameObject().position() - Vec3(0, 0.1f, 0));
  Frame();
  EXPECT_GT(Awake(t), 50);  // the pushes spread the shake
  ASSERT_GE(SecondsToSleep(t, 10), 0) << Awake(t) << " bodies still awake";
  int woken = 0;
  for (int f = 0; f < 240; ++f) {
    Frame();
    woken = std::max(woken, Awake(t));
  }
  EXPECT_EQ(woken, 0) << "bodies at rest woke each other again";
}

TEST_F(TrampolineRestTest, ALandingWakesTheSleepingSurfaceAndItSpringsBack) {
  TrampolineManager* t = Trampoline(5);
  ASSERT_GE(SecondsToSleep(t, 4), 0);
  const unsigned version = t->mesh->version();
  // A heavy ball dropped on the centre spring.
  Spring* centre = At(t, 0, 0);
  const Vec3 top = centre->rb->gameObject().position();
  engine::GameObject* ball = Ball("Lander", top + Vec3(0, 3, 0), 0.3f, 5);
  float lowest = top.y;
  bool neighbourDipped = false;
  Spring* next = At(t, 1, 0);
  const float nextRest = next->rb->gameObject().position().y;
  for (int f = 0; f < 60; ++f) {
    Frame();
    lowest = std::min(lowest, centre->rb->gameObject().position().y);
    neighbourDipped = neighbourDipped || next->rb->gameObject().position().y < nextRest - 0.02f;
  }
  EXPECT_LT(lowest, top.y - 0.1f) << "the centre spring was not pressed down";
  EXPECT_TRUE(neighbourDipped) << "the coupling did not draw the neighbour down";
  EXPECT_NE(t->mesh->version(), version);
  // Once the ball is taken away the surface comes back to its rest height.
  engine::Destroy(ball);
  ASSERT_GE(SecondsToSleep(t, 10), 0);
  EXPECT_NEAR(centre->rb->gameObject().position().y, top.y, 2e-3f);
}

TEST_F(TrampolineTest, WithoutASpringTemplateNothingIsBuiltAndTheErrorIsLogged) {
  engine::GameObject* o = Object("Trampoline", {0, 0, 0});
  auto* t = o->AddComponent<TrampolineManager>();
  t->springTemplate.path = "Test/Missing";
  t->size = 2;
  Frames(2);
  EXPECT_EQ(o->childCount(), 0);
  EXPECT_FALSE(Errors().empty());
}

}  // namespace
