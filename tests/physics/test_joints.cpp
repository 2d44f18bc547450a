#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"
#include "physics/Joints.h"
#include "physics/SpringJoint.h"

using namespace engine;
using testing_support::PhysicsTest;

namespace {

class JointTest : public PhysicsTest {
 protected:
  // A 1 kg box on a zero-length spring to a world anchor at (0, 5, 0), starting there.
  SpringJoint* SpringBox(float k, float damper, float mass = 1) {
    GameObject* o = BoxBody("Spring", {0, 5, 0}, {0.75f, 3, 0.75f}, mass);
    Body(o)->constraints = RigidbodyConstraints::FreezeRotation;
    auto* s = o->AddComponent<SpringJoint>();
    s->connectedAnchor = {0, 5, 0};
    s->spring = k;
    s->damper = damper;
    return s;
  }
};

TEST_F(JointTest, SpringOscillatesAboutItsRestPointAndSettlesWithDamping) {
  SpringJoint* s = SpringBox(100, 2);
  GameObject* o = &s->gameObject();
  const float rest = 5 - 9.81f / 100;  // gravity stretches it by m g / k
  float lowest = 5, highestAfterLow = 0;
  bool passedLow = false;
  for (int i = 0; i < 60; ++i) {
    Step();
    float y = o->position().y;
    lowest = std::min(lowest, y);
    if (y < rest - 0.05f) passedLow = true;
    if (passedLow) highestAfterLow = std::max(highestAfterLow, y);
  }
  // It overshoots below the rest point and swings back above it.
  EXPECT_LT(lowest, rest - 0.05f);
  EXPECT_GT(highestAfterLow, rest + 0.02f);
  Step(500);
  EXPECT_NEAR(o->position().y, rest, 2e-3f);
  EXPECT_NEAR(o->position().x, 0.0f, 1e-5f);
}

TEST_F(JointTest, UndampedSpringKeepsSwinging) {
  SpringJoint* s = SpringBox(100, 0);
  GameObject* o = &s->gameObject();
  Step(500);
  float lo = 10, hi = 0;
  for (int i = 0; i < 40; ++i) {
    Step();
    lo = std::min(lo, o->position().y);
    hi = std::max(hi, o->position().y);
  }
  EXPECT_GT(hi - lo, 0.1f);
}

TEST_F(JointTest, StiffSpringOnALightBodyStaysBounded) {
  // 3000 N/m on 50 g: an explicit force would blow up at this step length.
  SpringJoint* s = SpringBox(3000, 0.5f, 0.05f);
  GameObject* o = &s->gameObject();
  o->SetPosition({0, 3, 0});
  for (int i = 0; i < 200; ++i) {
    Step();
    ASSERT_TRUE(std::isfinite(o->position().y));
    ASSERT_LT(std::fabs(o->position().y - 5), 2.1f);
  }
  EXPECT_NEAR(o->position().y, 5.0f, 0.05f);
}

TEST_F(JointTest, SpringBetweenTwoBodiesPullsThemTogether) {
  GameObject* a = Ball("A", {0, 0, 0});
  GameObject* b = Ball("B", {4, 0, 0});
  Body(a)->useGravity = Body(b)->useGravity = false;
  auto* s = a->AddComponent<SpringJoint>();
  s->connectedBody = Body(b);
  s->spring = 20;
  s->damper = 5;
  s->minDistance = s->maxDistance = 2;  // acts only beyond 2 m
  Step(400);
  EXPECT_NEAR(glm::length(b->position() - a->position()), 2.0f, 0.02f);
  EXPECT_NEAR(a->position().x + b->position().x, 4.0f, 1e-3f);  // equal and opposite
}

TEST_F(JointTest, SpringAnchorCanBeTakenFromTheStartPose) {
  SpringJoint* s = SpringBox(50, 5);
  s->autoConfigureConnectedAnchor = true;
  s->connectedAnchor = {9, 9, 9};
  s->gameObject().SetPosition({1, 2, 3});
  Step();
  EXPECT_EQ(s->connectedAnchor, Vec3(1, 2, 3));
}

TEST_F(JointTest, HingeSwingsLikeAPendulumAboutItsAxis) {
  // A bob hinged to the world 2 m above it, about z; pushed sideways.
  GameObject* bob = Ball("Bob", {0, 3, 0}, 0.2f);
  auto* h = bob->AddComponent<HingeJoint>();
  h->anchor = {0, 2, 0};
  h->axis = {0, 0, 1};
  Step();
  Body(bob)->SetVelocity({3, 0, 0});
  float maxX = 0;
  for (int i = 0; i < 150; ++i) {
    Step();
    Vec3 p = bob->position();
    ASSERT_NEAR(glm::length(p - Vec3(0, 5, 0)), 2.0f, 0.02f) << "step " << i;
    ASSERT_NEAR(p.z, 0.0f, 1e-3f);
    maxX = std::max(maxX, p.x);
  }
  EXPECT_GT(maxX, 0.8f);
}

TEST_F(JointTest, HingeLimitsStopTheSwing) {
  GameObject* bar = BoxBody("Bar", {1, 5, 0}, {2, 0.1f, 0.1f});
  auto* h = bar->AddComponent<HingeJoint>();
  h->anchor = {-1, 0, 0};
  h->axis = {0, 0, 1};
  h->useLimits = true;
  h->limits = {-30, 30};
  Step(200);
  // Held at 30 degrees below the horizontal instead of hanging straight down.
  Vec3 tip = bar->TransformPoint({1, 0, 0});
  float angle = std::atan2(tip.y - 5, tip.x) * 180 / 3.14159265f;
  EXPECT_NEAR(angle, -30, 3);
}

TEST_F(JointTest, RagdollChainFallsAndStaysJoined) {
  Ground();
  // Pelvis, torso, head, two arms and a leg, joined with ball joints, dropped tumbling.
  struct Part {
    const char* name;
    Vec3 at;
    int parent;
    Vec3 anchor;  // in the part's frame, where it meets its parent
  };
  const Part parts[] = {
      {"Pelvis", {0, 3, 0}, -1, {}},   {"Torso", {0, 3.6f, 0}, 0, {0, -0.3f, 0}},
      {"Head", {0, 4.2f, 0}, 1, {0, -0.3f, 0}}, {"ArmL", {-0.6f, 3.8f, 0}, 1, {0.3f, 0, 0}},
      {"ArmR", {0.6f, 3.8f, 0}, 1, {-0.3f, 0, 0}}, {"Leg", {0, 2.4f, 0}, 0, {0, 0.3f, 0}},
  };
  std::vector<GameObject*> objs;
  for (const Part& p : parts) {
    GameObject* o = Object(p.name, p.at);
    auto* cap = o->AddComponent<CapsuleCollider>();
    cap->radius = 0.15f;
    cap->height = 0.6f;
    cap->direction = p.anchor.x != 0 ? 0 : 1;
    o->AddComponent<Rigidbody>()->mass = 3;
    if (p.parent >= 0) {
      auto* j = o->AddComponent<CharacterJoint>();
      j->connectedBody = Body(objs[static_cast<size_t>(p.parent)]);
      j->anchor = p.anchor;
      j->axis = p.anchor.x != 0 ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
      j->swingAxis = {0, 0, 1};
    }
    objs.push_back(o);
  }
  Body(objs[1])->AddTorque({0, 0, 30}, ForceMode::Impulse);
  // Each joint point as its parent sees it, to check the two ends stay together.
  std::vector<Vec3> inParent(objs.size());
  for (size_t i = 1; i < objs.size(); ++i)
    inParent[i] = objs[static_cast<size_t>(parts[i].parent)]->InverseTransformPoint(objs[i]->TransformPoint(parts[i].anchor));
  Step(200);
  for (size_t i = 1; i < objs.size(); ++i) {
    SCOPED_TRACE(parts[i].name);
    Vec3 fromChild = objs[i]->TransformPoint(parts[i].anchor);
    Vec3 fromParent = objs[static_cast<size_t>(parts[i].parent)]->TransformPoint(inParent[i]);
    EXPECT_LT(glm::length(fromChild - fromParent), 0.03f);
    EXPECT_GT(objs[i]->position().y, 0.05f);  // resting on the ground, not through it
    EXPECT_LT(objs[i]->position().y, 1.0f);
  }
  // It tumbled: the torso is no longer upright.
  EXPECT_LT(glm::dot(objs[1]->rotation() * Vec3(0, 1, 0), Vec3(0, 1, 0)), 0.9f);
}

TEST_F(JointTest, JointToADestroyedBodyIsDropped) {
  GameObject* a = Ball("A", {0, 5, 0});
  GameObject* b = Ball("B", {0, 6, 0});
  Body(b)->isKinematic = true;
  auto* j = a->AddComponent<FixedJoint>();
  j->connectedBody = Body(b);
  Step(20);
  EXPECT_NEAR(a->position().y, 5.0f, 0.01f);  // held by the kinematic body
  DestroyImmediate(b);
  Step(20);
  // Falls freely: the joint does not fall back to holding it to the world.
  EXPECT_NEAR(Body(a)->velocity().y, -9.81f * 20 * kDt, 0.05f);
}

}  // namespace
