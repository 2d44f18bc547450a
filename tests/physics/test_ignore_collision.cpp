/*
 * Checks that ignoring a pair of colliders lets just those two pass through each other, and when
 * that ends. The tests build a floor and a body with the fixture's helpers, switch the pair
 * through Physics::IgnoreCollision, step, and judge by the height reached and in part by the
 * recorded reports. The setting belongs to two colliders, not to two bodies, and can be made
 * before they touch or while they do.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "physics/Physics.h"

namespace {

using engine::Physics;
using engine::Vec3;

class IgnoreCollisionTest : public testing_support::PhysicsTest {};

TEST_F(IgnoreCollisionTest, AnIgnoredPairPassesThroughAndReportsNothing) {
  // The shelf's top is at 2.1, so a ball it stopped would rest at 2.35.
  engine::GameObject* shelf = StaticBox("Shelf", {0, 2, 0}, {4, 0.2f, 4});
  engine::GameObject* floor = Ground();
  engine::GameObject* ball = Ball("Ball", {0, 3, 0}, 0.25f);
  auto* log = Record(ball);
  Physics::IgnoreCollision(*shelf->GetComponent<engine::Collider>(), *ball->GetComponent<engine::Collider>());
  // Asked with the two sides swapped: the order of the pair does not matter.
  EXPECT_TRUE(Physics::GetIgnoreCollision(*ball->GetComponent<engine::Collider>(), *shelf->GetComponent<engine::Collider>()));
  Step(120);
  // Through the shelf, stopped by the floor.
  EXPECT_NEAR(ball->position().y, 0.25f, 0.05f);
  // A single report, from the floor, shows the shelf never sent one. It must hold before log[0] is
  // read.
  ASSERT_EQ(log->Count("enter"), 1);
  EXPECT_EQ(log->log[0].other, floor->name());
}

TEST_F(IgnoreCollisionTest, IgnoringATouchingPairEndsItAndUndoingRestoresIt) {
  engine::GameObject* floor = Ground();
  engine::GameObject* box = BoxBody("Box", {0, 0.5f, 0}, {1, 1, 1});
  auto* log = Record(box);
  Step(30);
  ASSERT_EQ(log->Count("enter"), 1);
  auto& a = *floor->GetComponent<engine::Collider>();
  auto& b = *box->GetComponent<engine::Collider>();
  Physics::IgnoreCollision(a, b);
  // Ten steps are 0.2 s, enough to fall about 0.2 from the resting height of 0.5.
  Step(10);
  EXPECT_EQ(log->Count("exit"), 1);
  EXPECT_LT(box->position().y, 0.4f);  // sinking through
  Physics::IgnoreCollision(a, b, false);
  EXPECT_FALSE(Physics::GetIgnoreCollision(a, b));
  // Lifts the box out of the floor, its underside now at 0.5, so that it lands afresh and gives a
  // second "enter".
  box->SetPosition({0, 1, 0});
  Step(60);
  EXPECT_EQ(log->Count("enter"), 2);
  EXPECT_NEAR(box->position().y, 0.5f, 0.05f);
}

TEST_F(IgnoreCollisionTest, DisablingAColliderForgetsItsIgnores) {
  engine::GameObject* floor = Ground();
  engine::GameObject* ball = Ball("Ball", {0, 1, 0}, 0.25f);
  auto* floorCollider = floor->GetComponent<engine::Collider>();
  auto* ballCollider = ball->GetComponent<engine::Collider>();
  Physics::IgnoreCollision(*floorCollider, *ballCollider);
  // No step runs in between: disabling alone drops the ignore, and enabling does not bring it
  // back.
  floorCollider->SetEnabled(false);
  floorCollider->SetEnabled(true);
  EXPECT_FALSE(Physics::GetIgnoreCollision(*floorCollider, *ballCollider));
  Step(90);
  EXPECT_NEAR(ball->position().y, 0.25f, 0.05f);
}

TEST_F(IgnoreCollisionTest, ABodyPassesOnlyWhenEveryOneOfItsCollidersIgnores) {
  engine::GameObject* floor = Ground();
  engine::GameObject* body = BoxBody("Body", {0, 1, 0}, {0.5f, 0.5f, 0.5f});
  // The part has no Rigidbody of its own, so its box belongs to the parent's body and can hold
  // that body up.
  engine::GameObject* part = Object("Part", {0.5f, 1, 0}, body);
  part->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  auto* floorCollider = floor->GetComponent<engine::Collider>();
  Physics::IgnoreCollision(*floorCollider, *body->GetComponent<engine::Collider>());
  Step(90);
  // Resting flat would give 0.25; the lower bound leaves room for the body to tilt on its one
  // supporting box.
  EXPECT_GT(body->position().y, 0.1f);  // still held by its other collider
  Physics::IgnoreCollision(*floorCollider, *part->GetComponent<engine::Collider>());
  Step(30);
  EXPECT_LT(body->position().y, 0.0f);
}

}  // namespace
