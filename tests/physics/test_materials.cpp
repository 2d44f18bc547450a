#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace {

using engine::FrictionCombine;
using engine::Vec3;

class MaterialTest : public testing_support::PhysicsTest {
 protected:
  // A box slid along a floor at 3 m/s; its speed after half a second.
  float SpeedAfterSliding(float floorFriction, FrictionCombine combine) {
    engine::GameObject* floor = Ground();
    auto* ground = floor->GetComponent<engine::Collider>();
    ground->friction = floorFriction;
    ground->frictionCombine = combine;
    engine::GameObject* box = BoxBody("Box", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    box->GetComponent<engine::Collider>()->friction = 0.8f;
    Step(10);
    Body(box)->SetVelocity({0, 0, 3});
    Step(25);
    return Body(box)->velocity().z;
  }
};

TEST_F(MaterialTest, FrictionCombinesAsTheStrongerModeOfTheTwoSidesAsks) {
  const float average = SpeedAfterSliding(0.0f, FrictionCombine::Average);  // 0.4
  MakeWorld();
  const float minimum = SpeedAfterSliding(0.0f, FrictionCombine::Minimum);  // 0
  MakeWorld();
  const float maximum = SpeedAfterSliding(0.0f, FrictionCombine::Maximum);  // 0.8
  MakeWorld();
  const float multiply = SpeedAfterSliding(0.5f, FrictionCombine::Multiply);  // 0.4
  EXPECT_NEAR(minimum, 3.0f, 0.05f);
  // 0.5 s of sliding at mu g: 0.4 takes off 1.96 m/s; 0.8 stops it.
  EXPECT_NEAR(average, 3.0f - 0.4f * 9.81f * 0.5f, 0.15f);
  EXPECT_NEAR(multiply, average, 0.05f);
  EXPECT_NEAR(maximum, 0.0f, 0.05f);
}

TEST_F(MaterialTest, GivenMomentsOfInertiaReplaceTheShapes) {
  engine::GameObject* shaped = BoxBody("Shaped", {0, 5, 0}, {1, 1, 1}, 2);
  engine::GameObject* heavy = BoxBody("Heavy", {3, 5, 0}, {1, 1, 1}, 2);
  Body(shaped)->useGravity = Body(heavy)->useGravity = false;
  Body(heavy)->inertiaTensor = {1.5f, 1.5f, 1.5f};
  Step();
  for (auto* o : {shaped, heavy}) Body(o)->AddTorque({1, 0, 0}, engine::ForceMode::Impulse);
  // A unit box of 2 kg: m (1 + 1) / 12 = 1/3 about x.
  EXPECT_NEAR(Body(shaped)->angularVelocity().x, 3.0f, 1e-3f);
  EXPECT_NEAR(Body(heavy)->angularVelocity().x, 1 / 1.5f, 1e-3f);
  // Changing the moments later takes effect at the next step.
  Body(heavy)->inertiaTensor = {0, 0, 0};
  Step();
  Body(heavy)->SetAngularVelocity({0, 0, 0});
  Body(heavy)->AddTorque({1, 0, 0}, engine::ForceMode::Impulse);
  EXPECT_NEAR(Body(heavy)->angularVelocity().x, 3.0f, 1e-3f);
}

}  // namespace
