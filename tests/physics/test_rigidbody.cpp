#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "PhysicsFixture.h"
#include "physics/Joints.h"
#include "physics/SpringJoint.h"

using namespace engine;
using testing_support::PhysicsTest;

namespace {

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, FreeFallFollowsGravityStepByStep) {
  GameObject* ball = Ball("Ball", {0, 100, 0});
  const int n = 50;
  Step(n);
  // Semi-implicit Euler: v_n = -g n dt, y_n = y0 - g dt^2 n (n + 1) / 2.
  EXPECT_NEAR(Body(ball)->velocity().y, -9.81f * kDt * n, 1e-4f);
  EXPECT_NEAR(ball->position().y, 100.0f - 9.81f * kDt * kDt * n * (n + 1) / 2.0f, 1e-3f);
  EXPECT_FLOAT_EQ(ball->position().x, 0.0f);
}

TEST_F(RigidbodyTest, GravityCanBeSwitchedOffPerBody) {
  GameObject* ball = Ball("Ball", {0, 10, 0});
  Body(ball)->useGravity = false;
  Step(20);
  EXPECT_FLOAT_EQ(ball->position().y, 10.0f);
}

struct ForceCase {
  ForceMode mode;
  float atOnce;     // velocity change seen right after the call
  float afterStep;  // velocity after the next step
};

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
  // Mass 2, push of 10 along x: Force 10 * 0.02 / 2, Acceleration 10 * 0.02, Impulse 10 / 2, VelocityChange 10.
  const ForceCase cases[] = {
      {ForceMode::Force, 0.0f, 0.1f},
      {ForceMode::Acceleration, 0.0f, 0.2f},
      {ForceMode::Impulse, 5.0f, 5.0f},
      {ForceMode::VelocityChange, 10.0f, 10.0f},
  };
  for (const ForceCase& c : cases) {
    SCOPED_TRACE(std::string(ToName(c.mode)));
    GameObject* ball = Ball("Ball", {0, 10, 0}, 0.5f, 2.0f);
    Rigidbody* rb = Body(ball);
    rb->useGravity = false;
    rb->angularDrag = 0;
    Step();
    rb->AddForce({10, 0, 0}, c.mode);
    EXPECT_NEAR(rb->velocity().x, c.atOnce, 1e-5f);
    Step();
    EXPECT_NEAR(rb->velocity().x, c.afterStep, 1e-5f);
    // A continuous force is spent after one step.
    Step();
    EXPECT_NEAR(rb->velocity().x, c.afterStep, 1e-5f);
    DestroyImmediate(ball);
  }
}

TEST_F(RigidbodyTest, TorqueModesAndTheSpinLimit) {
  // A ball of radius 0.5 and mass 2: inertia 0.4 m r^2 = 0.2 about every axis.
  GameObject* ball = Ball("Ball", {0, 10, 0}, 0.5f, 2.0f);
  Rigidbody* rb = Body(ball);
  rb->useGravity = false;
  rb->angularDrag = 0;
  Step();
  rb->AddTorque({1, 0, 0});
  EXPECT_FLOAT_EQ(rb->angularVelocity().x, 0.0f);
  Step();
  EXPECT_NEAR(rb->angularVelocity().x, 1.0f / 0.2f * kDt, 1e-4f);
  rb->AddTorque({0, 0, 0.2f}, ForceMode::Impulse);
  EXPECT_NEAR(rb->angularVelocity().z, 1.0f, 1e-4f);
  // Spins are capped at maxAngularVelocity (7 rad/s unless the designer says otherwise).
  rb->AddTorque({100, 0, 0}, ForceMode::VelocityChange);
  Step();
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 7.0f, 1e-3f);
}

TEST_F(RigidbodyTest, FrozenAxesStayPut) {
  GameObject* box = BoxBody("Box", {1, 10, 2}, {1, 1, 1});
  Rigidbody* rb = Body(box);
  rb->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                    RigidbodyConstraints::FreezeRotation;
  Step();
  rb->AddForce({5, 5, 5}, ForceMode::VelocityChange);
  rb->AddTorque({3, 3, 3}, ForceMode::VelocityChange);
  Step(30);
  EXPECT_FLOAT_EQ(box->position().x, 1.0f);
  EXPECT_FLOAT_EQ(box->position().z, 2.0f);
  EXPECT_NE(box->position().y, 10.0f);
  EXPECT_FLOAT_EQ(box->rotation().w, 1.0f);

  // Freezing everything stops a moving body where it is.
  rb->constraints = RigidbodyConstraints::FreezeAll;
  Step();
  float y = box->position().y;
  Step(20);
  EXPECT_FLOAT_EQ(box->position().y, y);
  EXPECT_EQ(rb->velocity(), Vec3(0, 0, 0));
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresGravityAndForcesButFollowsItsTransform) {
  GameObject* plat = BoxBody("Platform", {0, 5, 0}, {4, 0.5f, 4});
  Rigidbody* rb = Body(plat);
  rb->isKinematic = true;
  Step(25);
  rb->AddForce({0, 100, 0}, ForceMode::Impulse);
  Step(25);
  EXPECT_EQ(plat->position(), Vec3(0, 5, 0));

  // Moved by code, it carries what rests on it.
  GameObject* ball = Ball("Ball", {0, 5.75f, 0});
  Step(30);
  for (int i = 1; i <= 40; ++i) {
    plat->SetPosition({0, 5 + 0.02f * i, 0});
    Step();
  }
  EXPECT_EQ(plat->position(), Vec3(0, 5.8f, 0));
  EXPECT_GT(ball->position().y, 6.4f);

  // Dynamic again: it falls.
  rb->isKinematic = false;
  Step(10);
  EXPECT_LT(plat->position().y, 5.7f);
}

TEST_F(RigidbodyTest, MovingADynamicBodyByCodeTeleportsItAndKeepsItsVelocity) {
  GameObject* ball = Ball("Ball", {0, 10, 0});
  Rigidbody* rb = Body(ball);
  rb->useGravity = false;
  rb->SetVelocity({1, 0, 0});
  Step(5);
  ball->SetPosition({20, 3, 0});
  Step();
  EXPECT_NEAR(ball->position().x, 20.0f + kDt, 1e-4f);
  EXPECT_NEAR(ball->position().y, 3.0f, 1e-5f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, RotationIsWrittenBackWithNonNegativeW) {
  GameObject* box = BoxBody("Box", {0, 10, 0}, {1, 2, 1});
  Rigidbody* rb = Body(box);
  rb->useGravity = false;
  rb->angularDrag = 0;
  rb->SetAngularVelocity({6, 0, 0});
  bool sawFlippedSign = false;
  for (int i = 0; i < 200; ++i) {
    Step();
    Quat q = box->rotation();
    ASSERT_GE(q.w, 0.0f) << "step " << i;
    // Between a half and a whole turn the raw rotation has w < 0; written back it is
    // the same rotation with every sign flipped, so x reads negative.
    if (q.x < -0.1f) sawFlippedSign = true;
  }
  EXPECT_TRUE(sawFlippedSign);
}

TEST_F(RigidbodyTest, ColliderOffsetsSetTheCentreOfMass) {
  // One box raised by 1 above the object's origin: the body turns about the box centre.
  GameObject* o = Object("Body", {0, 10, 0});
  auto* box = o->AddComponent<BoxCollider>();
  box->center = {0, 1, 0};
  Rigidbody* rb = o->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->angularDrag = 0;
  Step();
  EXPECT_NEAR(rb->worldCenterOfMass().y, 11.0f, 1e-5f);
  rb->SetAngularVelocity({0, 0, 3.14159265f});
  Step(50);  // half a turn about the centre: the origin ends up 2 above where it was
  EXPECT_NEAR(o->position().y, 12.0f, 2e-3f);
  EXPECT_NEAR(rb->worldCenterOfMass().y, 11.0f, 1e-4f);
}

TEST_F(RigidbodyTest, HiddenBodyLeavesTheWorldAndComesBackWhereItsObjectIs) {
  GameObject* ball = Ball("Ball", {0, 10, 0});
  Step(5);
  ball->SetActive(false);
  EXPECT_EQ(Body(ball)->velocity(), Vec3(0, 0, 0));
  float y = ball->position().y;
  Step(10);
  EXPECT_EQ(ball->position().y, y);
  EXPECT_EQ(physics().stats().bodies, 0);
  ball->SetActive(true);
  Step();
  EXPECT_LT(ball->position().y, y);
}

// A body under a still parent is written back through the parent's frame, which the
// write-back keeps between steps. Whenever the parent moves (between two steps, while the
// body sleeps, or while the body is out of the world), the object must still end up where
// the body is after the next step, and go on following it.
TEST_F(RigidbodyTest, BodyUnderAParentStaysWhereItsBodyIsWhenTheParentMoves) {
  enum class When { BetweenSteps, WhileAsleep, WhileHidden, TurnedBetweenSteps };
  float x = 0;
  for (When when : {When::BetweenSteps, When::WhileAsleep, When::WhileHidden, When::TurnedBetweenSteps}) {
    SCOPED_TRACE(static_cast<int>(when));
    x += 50;  // each case far from the others
    GameObject* parent = Object("Parent", {x, 2, 3});
    GameObject* o = Object("Child", {x, 5, 3}, parent);
    o->AddComponent<BoxCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    rb->SetVelocity({1, 0, 0});
    Step(3);
    auto move = [&] {
      if (when == When::TurnedBetweenSteps)
        parent->SetRotation(QuatFromEuler({0, 90, 0}));
      else
        parent->SetPosition(parent->position() + Vec3(0, 10, 0));
    };
    if (when == When::WhileAsleep) {
      rb->Sleep();
      Step();
      ASSERT_TRUE(rb->IsSleeping());
      move();
    } else if (when == When::WhileHidden) {
      o->SetActive(false);
      Step();
      move();
      Step();
      o->SetActive(true);
    } else {
      move();
    }
    for (int i = 0; i < 3; ++i) {
      Step();
      const Vec3 at = o->position(), body = rb->worldCenterOfMass();
      EXPECT_NEAR(at.x, body.x, 1e-4f);
      EXPECT_NEAR(at.y, body.y, 1e-4f);
      EXPECT_NEAR(at.z, body.z, 1e-4f);
    }
    // And it moved on under physics (it was not left where the parent's move put it).
    EXPECT_GT(o->position().x, x + 0.01f);
  }
}

TEST_F(RigidbodyTest, FixedStepsOfTheFrameLoopDriveThePhysics) {
  GameObject* ball = Ball("Ball", {0, 100, 0});
  Frames(60);  // one second of frames: 50 physics steps
  EXPECT_EQ(physics().stats().steps, 50);
  EXPECT_NEAR(Body(ball)->velocity().y, -9.81f, 1e-3f);
}

// The same inputs and steps give the same poses, bit for bit: a stack of boxes, a chain
// of jointed capsules and a spring, each run in a fresh world.
class DeterminismTest : public PhysicsTest {
 protected:
  void FreshWorld() {
    world.reset();
    WorldConfig cfg;
    cfg.clock = &clock;
    cfg.headless = true;
    cfg.dataDir = data.path();
    world = std::make_unique<World>(cfg);
  }
  std::vector<float> RunScene(int steps) {
    FreshWorld();
    std::vector<GameObject*> bodies;
    Ground();
    for (int i = 0; i < 6; ++i) {
      GameObject* b = BoxBody(("Box" + std::to_string(i)).c_str(), {0.1f * i, 0.6f + 1.05f * i, 0.05f * i}, {1, 1, 1});
      b->SetRotation(QuatFromEuler({5.0f * i, 7.0f * i, 0}));
      bodies.push_back(b);
    }
    GameObject* prev = nullptr;
    for (int i = 0; i < 4; ++i) {
      GameObject* link = Object(("Link" + std::to_string(i)).c_str(), {5, 6 - 0.6f * i, 0});
      auto* cap = link->AddComponent<CapsuleCollider>();
      cap->height = 0.5f;
      cap->radius = 0.2f;
      link->AddComponent<Rigidbody>();
      if (prev) {
        auto* j = link->AddComponent<CharacterJoint>();
        j->connectedBody = Body(prev);
        j->anchor = {0, 0.3f, 0};
      }
      prev = link;
      bodies.push_back(link);
    }
    GameObject* sp = BoxBody("Spring", {-5, 3, 0}, {1, 1, 1});
    auto* spring = sp->AddComponent<SpringJoint>();
    spring->connectedAnchor = {-5, 5, 0};
    spring->spring = 500;
    spring->damper = 2;
    bodies.push_back(sp);
    for (int i = 0; i < steps; ++i) {
      if (i == 10) Body(bodies[3])->AddForce({50, 0, 0});
      Step();
    }
    std::vector<float> out;
    for (GameObject* b : bodies) {
      Vec3 p = b->position();
      Quat q = b->rotation();
      out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
  }
};

TEST_F(DeterminismTest, SameSequenceGivesBitIdenticalPoses) {
  std::vector<float> a = RunScene(300);
  std::vector<float> b = RunScene(300);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
  // The scene did move: the chain fell and the pushed box left the stack.
  std::vector<float> start = RunScene(0);
  EXPECT_NE(std::memcmp(a.data(), start.data(), a.size() * sizeof(float)), 0);
}

// Boxes that neither turn nor lean (a spring's box: rotation frozen, upright) move exactly as
// the same boxes do in a bare Bullet world: positions and speeds bit for bit, the signs of
// zeros included, falling, thrown and gliding.
TEST_F(RigidbodyTest, UprightBoxesThatDoNotTurnMoveAsInABareBulletWorld) {
  struct Case {
    Vec3 at, velocity;
    bool gravity;
  };
  const Case cases[] = {{{0, 10, 0}, {0, 0, 0}, true}, {{20, 5, 0}, {1.5f, 6, -0.5f}, true}, {{-20, 3, 9}, {-2, 0, 0.25f}, false}};

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld bare(&dispatcher, &broadphase, &solver, &config);
  bare.setGravity(btVector3(0, -9.81f, 0));
  btBoxShape shape(btVector3(0.5f, 0.5f, 0.5f));
  btVector3 inertia;
  shape.calculateLocalInertia(1, inertia);
  std::vector<std::unique_ptr<btRigidBody>> bareBodies;
  std::vector<Rigidbody*> ours;
  for (const Case& c : cases) {
    auto b = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &shape, inertia));
    b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.at.x, c.at.y, c.at.z)));
    b->setAngularFactor(0);
    b->setLinearVelocity(btVector3(c.velocity.x, c.velocity.y, c.velocity.z));
    bare.addRigidBody(b.get());
    if (!c.gravity) b->setGravity(btVector3(0, 0, 0));
    b->setActivationState(DISABLE_DEACTIVATION);
    bareBodies.push_back(std::move(b));

    GameObject* o = BoxBody("Box", c.at, {1, 1, 1});
    Rigidbody* rb = Body(o);
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    rb->useGravity = c.gravity;
    rb->SetVelocity(c.velocity);
    ours.push_back(rb);
  }
  auto bits = [](const Vec3& v) {
    std::array<uint32_t, 3> out;
    std::memcpy(out.data(), &v, sizeof out);
    return out;
  };
  auto bareVec = [](const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); };
  for (int step = 0; step < 60; ++step) {
    Step();
    bare.stepSimulation(kDt, 0, kDt);
    for (size_t i = 0; i < ours.size(); ++i) {
      SCOPED_TRACE("box " + std::to_string(i) + ", step " + std::to_string(step));
      ASSERT_EQ(bits(ours[i]->worldCenterOfMass()), bits(bareVec(bareBodies[i]->getCenterOfMassPosition())));
      ASSERT_EQ(bits(ours[i]->velocity()), bits(bareVec(bareBodies[i]->getLinearVelocity())));
      ASSERT_EQ(bits(ours[i]->angularVelocity()), bits(bareVec(bareBodies[i]->getAngularVelocity())));
    }
  }
  for (auto& b : bareBodies) bare.removeRigidBody(b.get());
}

}  // namespace

