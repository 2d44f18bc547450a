// A world whose bodies all sleep skips its steps; whatever could move something or change
// a contact makes the next step run again, with the reports it would have made.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "PhysicsFixture.h"
#include "physics/Colliders.h"
#include "physics/Physics.h"
#include "physics/SpringJoint.h"

using namespace engine;
using testing_support::ContactRecorder;
using testing_support::PhysicsTest;

namespace {

class RestTest : public PhysicsTest {
 protected:
  // A ball asleep on the ground, the ground's contact recorded, and a static trigger
  // zone off to the side with a kinematic lift parked beside it.
  void SetUp() override {
    PhysicsTest::SetUp();
    ground = Ground();
    groundLog = Record(ground);
    ball = Ball("Ball", {0, 0.5f, 0});
    ballLog = Record(ball);
    zone = StaticBox("Zone", {10, 1, 0}, {2, 2, 2});
    zone->GetComponent<Collider>()->isTrigger = true;
    zoneLog = Record(zone);
    lift = BoxBody("Lift", {14, 1, 0}, {1, 1, 1});
    Body(lift)->isKinematic = true;
    Step(300);
  }
  int Simulated() { return physics().stats().simulatedSteps; }

  GameObject* ground = nullptr;
  GameObject* ball = nullptr;
  GameObject* zone = nullptr;
  GameObject* lift = nullptr;
  GameObject* drop = nullptr;
  ContactRecorder* groundLog = nullptr;
  ContactRecorder* ballLog = nullptr;
  ContactRecorder* zoneLog = nullptr;
};

TEST_F(RestTest, AtRestStepsAreSkippedAndTheTouchingPairStays) {
  ASSERT_TRUE(Body(ball)->IsSleeping());
  const int before = Simulated();
  const unsigned wakes = Body(ball)->worldWakeCount();
  Step(50);
  EXPECT_EQ(Simulated(), before);
  EXPECT_EQ(Body(ball)->worldWakeCount(), wakes);
  EXPECT_EQ(physics().stats().steps, 350);
  EXPECT_EQ(physics().stats().touchingPairs, 1);
  EXPECT_EQ(groundLog->Count("enter"), 1);
  EXPECT_EQ(groundLog->Count("exit"), 0);
  // Lifted off after the quiet steps: the pair ends once.
  Body(ball)->SetVelocity({0, 6, 0});
  EXPECT_GT(Body(ball)->worldWakeCount(), wakes);
  Step(10);
  EXPECT_GT(Simulated(), before);
  EXPECT_EQ(groundLog->Count("exit"), 1);
}

TEST_F(RestTest, ABodyWokenByATouchCountsAsAWake) {
  Ball("Drop", {0, 2, 0}, 0.3f);
  Step();
  const unsigned wakes = Body(ball)->worldWakeCount();
  ASSERT_TRUE(Body(ball)->IsSleeping());
  Step(40);
  EXPECT_FALSE(Body(ball)->IsSleeping());
  EXPECT_GT(Body(ball)->worldWakeCount(), wakes);
}

// The physics layer skips its transform checks while no object of its moved; the poses
// it writes itself must not hide a body they carry along.
TEST_F(PhysicsTest, AKinematicBodyCarriedByAFallingOneIsFoundWhereItWasCarried) {
  GameObject* carrier = Ball("Carrier", {0, 5, 0});
  GameObject* rider = Object("Rider", {2, 5, 0}, carrier);
  rider->AddComponent<BoxCollider>();
  rider->AddComponent<Rigidbody>()->isKinematic = true;
  Step(30);
  const float top = rider->position().y + 0.5f;
  ASSERT_LT(top, 4.5f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject(), rider);
  EXPECT_NEAR(hit.point.y, top, 0.02f);
}

class RestStirTest;

// Something done to a world at rest, and what must follow from the steps after it.
struct Stir {
  const char* name;
  std::function<void(RestStirTest&)> act;
  std::function<void(RestStirTest&)> expect;
};
void PrintTo(const Stir& s, std::ostream* os) { *os << s.name; }

class RestStirTest : public RestTest, public ::testing::WithParamInterface<Stir> {
 public:
  // For the cases.
  using PhysicsTest::Ball;
  using PhysicsTest::Body;
  using PhysicsTest::Record;
  using RestTest::ball;
  using RestTest::ballLog;
  using RestTest::drop;
  using RestTest::ground;
  using RestTest::groundLog;
  using RestTest::lift;
  using RestTest::zoneLog;
};

TEST_P(RestStirTest, TheNextStepsRunAndDoWhatTheyWouldHaveDone) {
  ASSERT_TRUE(Body(ball)->IsSleeping());
  const int before = Simulated();
  GetParam().act(*this);
  Step(60);
  EXPECT_GT(Simulated(), before);
  GetParam().expect(*this);
}

const Stir kStirs[] = {
    {"KinematicMoveIntoATrigger", [](RestStirTest& t) { t.lift->SetPosition({10, 1, 0}); },
     [](RestStirTest& t) { EXPECT_EQ(t.zoneLog->Count("trigger-enter"), 1); }},
    {"NewBodyDroppedOnTheBall", [](RestStirTest& t) { t.drop = t.Ball("Drop", {0, 2.5f, 0}, 0.3f); },
     [](RestStirTest& t) {
       // It lands on the ball and wakes it.
       EXPECT_LT(t.drop->position().y, 2.0f);
       EXPECT_EQ(t.ballLog->Count("enter"), 2);  // the ground, then the drop
     }},
    {"ContinuousForce", [](RestStirTest& t) { t.Body(t.ball)->AddForce({0, 2000, 0}); },
     [](RestStirTest& t) { EXPECT_EQ(t.groundLog->Count("exit"), 1); }},
    {"GroundMovedAway", [](RestStirTest& t) { t.ground->SetPosition({0, -5, 0}); },
     [](RestStirTest& t) { EXPECT_LT(t.ball->position().y, -1.0f); }},
    {"SpringAdded",
     [](RestStirTest& t) {
       auto* s = t.ball->AddComponent<SpringJoint>();
       s->connectedAnchor = {0, 4, 0};
       s->spring = 200;
     },
     [](RestStirTest& t) { EXPECT_GT(t.ball->position().y, 1.0f); }},
    {"BodyMadeDynamic", [](RestStirTest& t) { t.Body(t.lift)->isKinematic = false; },
     [](RestStirTest& t) { EXPECT_LT(t.lift->position().y, 0.6f); }},
};
INSTANTIATE_TEST_SUITE_P(Stirs, RestStirTest, ::testing::ValuesIn(kStirs),
                         [](const ::testing::TestParamInfo<Stir>& i) { return std::string(i.param.name); });

}  // namespace
