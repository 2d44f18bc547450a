#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "physics/Physics.h"

namespace {

using engine::Physics;
using engine::Vec3;

class OverlapShapeTest : public testing_support::PhysicsTest {
 protected:
  bool Meets(Vec3 at, float radius) { return !Physics::OverlapSphere(at, radius).empty(); }
};

// Each shape once just out of reach and once just within it.
TEST_F(OverlapShapeTest, SpheresMeetBoxesCapsulesAndMeshesWhereTheirSurfacesAre) {
  // A box turned 45 degrees about y: its corner points along +x, at 0.707.
  engine::GameObject* box = StaticBox("Box", {0, 0, 0}, {1, 1, 1});
  box->SetRotation(engine::QuatFromEuler({0, 45, 0}));
  EXPECT_FALSE(Meets({0.707f + 0.25f, 0, 0}, 0.2f));
  EXPECT_TRUE(Meets({0.707f + 0.15f, 0, 0}, 0.2f));
  // On the face a unit box would have if it were not turned: beside the corner, outside.
  EXPECT_FALSE(Meets({0.6f, 0, 0.6f}, 0.1f));

  // A capsule along z, 2 long and 0.25 thick, on a scaled object (scale 2 on z).
  engine::GameObject* cap = Object("Capsule", {10, 0, 0});
  cap->SetLocalScale({1, 1, 2});
  auto* c = cap->AddComponent<engine::CapsuleCollider>();
  c->radius = 0.25f;
  c->height = 1;
  c->direction = 2;
  EXPECT_TRUE(Meets({10, 0, 0.95f + 0.2f}, 0.25f));   // beyond the cap's tip (z 1.0): 0.15 away
  EXPECT_FALSE(Meets({10, 0, 1.0f + 0.3f}, 0.25f));
  EXPECT_TRUE(Meets({10, 0.25f + 0.2f, 0.4f}, 0.25f)); // beside the straight part
  EXPECT_FALSE(Meets({10, 0.25f + 0.3f, 0.4f}, 0.25f));

  // A body's child sphere, offset from the body.
  engine::GameObject* body = Object("Body", {20, 0, 0});
  body->AddComponent<engine::Rigidbody>()->useGravity = false;
  Object("Part", {20, 0, 1}, body)->AddComponent<engine::SphereCollider>()->radius = 0.5f;
  EXPECT_TRUE(Meets({20, 0, 1.6f}, 0.2f));
  EXPECT_FALSE(Meets({20, 0, 1.8f}, 0.2f));
  EXPECT_FALSE(Meets({20, 0, 0}, 0.2f));  // the body's own place holds no shape

  // A static triangle mesh goes through the contact test.
  engine::GameObject* floor = Object("Floor", {30, 0, 0});
  floor->AddComponent<engine::MeshCollider>()->SetMesh({{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}},
                                                      {0, 2, 1, 1, 2, 3});
  EXPECT_TRUE(Meets({30, 0.15f, 0}, 0.2f));
  EXPECT_FALSE(Meets({30, 0.4f, 0}, 0.2f));
}

TEST_F(OverlapShapeTest, AQueryAfterMovingSeesTheNewPlace) {
  engine::GameObject* ball = Ball("Ball", {0, 0, 0});
  Body(ball)->useGravity = false;
  EXPECT_TRUE(Meets({0, 0, 0}, 0.1f));
  EXPECT_TRUE(Meets({0, 0, 0}, 0.1f));  // nothing moved: the scene is not read again
  ball->SetPosition({5, 0, 0});
  EXPECT_FALSE(Meets({0, 0, 0}, 0.1f));
  EXPECT_TRUE(Meets({5, 0, 0}, 0.1f));
  engine::GameObject* fresh = StaticBox("Fresh", {-5, 0, 0}, {1, 1, 1});
  EXPECT_TRUE(Meets({-5, 0, 0}, 0.1f));
  fresh->GetComponent<engine::Collider>()->SetEnabled(false);
  EXPECT_FALSE(Meets({-5, 0, 0}, 0.1f));
}

}  // namespace
