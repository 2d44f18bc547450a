/*
 * Checks the overlap and raycast queries of Physics against small hand-placed scenes. Each test
 * builds colliders with the fixture's helpers, queries them, mostly with no step in between, and
 * compares the answers by object name. The expected lists also pin the order of the results, which
 * in these scenes is the order of creation, so the set-up lines should keep theirs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"
#include "physics/Physics.h"

using namespace engine;
using testing_support::PhysicsTest;

namespace {

class QueryTest : public PhysicsTest {
 protected:
  // Keeps order and repeats, so a collider reported twice fails the comparison.
  static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject().name());
    return out;
  }
};

using NameList = std::vector<std::string>;

TEST_F(QueryTest, OverlapSphereFindsEveryColliderMeetingIt) {
  StaticBox("Near", {1.2f, 0, 0}, {1, 1, 1});       // face at 0.7: inside radius 1
  StaticBox("Far", {3, 0, 0}, {1, 1, 1});           // face at 2.5: outside
  Ball("Body", {0, -1.2f, 0}, 0.5f);                // surface at 0.7 below
  GameObject* zone = StaticBox("Zone", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
  zone->GetComponent<Collider>()->isTrigger = true;
  // A body with two child colliders: each is found on its own.
  GameObject* multi = Object("Multi", {0, 0, 1.5f});
  multi->AddComponent<Rigidbody>()->useGravity = false;
  // Positions are in world space even under a parent: PartA's surface begins at 0.7, within the
  // radius, PartB's at 2.4, beyond it.
  Object("PartA", {0, 0, 0.8f}, multi)->AddComponent<SphereCollider>()->radius = 0.1f;
  Object("PartB", {0, 0, 2.5f}, multi)->AddComponent<SphereCollider>()->radius = 0.1f;

  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f)), (NameList{"Near", "Body", "Zone", "PartA"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f, false)), (NameList{"Near", "Body", "PartA"}));
  EXPECT_TRUE(Physics::OverlapSphere({0, 50, 0}, 1.0f).empty());
}

TEST_F(QueryTest, OverlapBoundsFindsWhatABoxsRaysCouldHit) {
  // The first box below comes no nearer to the centre than (0.4, 0.4, 0), about 0.57 away and so
  // beyond the radius.
  Ball("Round", {0, 0, 0}, 0.5f);
  StaticBox("Far", {5, 0, 0}, {1, 1, 1});
  GameObject* zone = StaticBox("Zone", {0, 3, 0}, {1, 1, 1});
  zone->GetComponent<Collider>()->isTrigger = true;
  GameObject* multi = Object("Multi", {0, 0, -3});
  multi->AddComponent<Rigidbody>()->useGravity = false;
  Object("PartA", {0, 0, -3}, multi)->AddComponent<SphereCollider>()->radius = 0.2f;
  // Spans z -5.2 to -4.8, so a small box around z = -3 finds it only through the bounds it shares
  // with PartA.
  Object("PartB", {0, 0, -5}, multi)->AddComponent<SphereCollider>()->radius = 0.2f;

  // The sphere's corner region: outside the shape, inside its bounds. Coarse, as said.
  EXPECT_EQ(Names(Physics::OverlapBounds({0.4f, 0.4f, -0.1f}, {0.6f, 0.6f, 0.1f})), (NameList{"Round"}));
  EXPECT_EQ(Names(Physics::OverlapBounds({-1, -1, -1}, {1, 4, 1})), (NameList{"Round", "Zone"}));
  EXPECT_EQ(Names(Physics::OverlapBounds({-1, -1, -1}, {1, 4, 1}, false)), (NameList{"Round"}));
  // A body's bounds hold all its solids; corners may come in either order.
  EXPECT_EQ(Names(Physics::OverlapBounds({0.1f, 0.1f, -3.1f}, {-0.1f, -0.1f, -2.9f})), (NameList{"PartA", "PartB"}));
  EXPECT_TRUE(Physics::OverlapBounds({10, 10, 10}, {11, 11, 11}).empty());
  // Whatever a ray inside the box hits is among them.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-2, 0.2f, 0}, {1, 0, 0}, hit, 4));
  // The box is the ray's own path, flat in y and z, so a box without thickness must still find
  // colliders.
  const auto near = Physics::OverlapBounds({-2, 0.2f, 0}, {2, 0.2f, 0});
  EXPECT_NE(std::find(near.begin(), near.end(), hit.collider), near.end());
}

TEST_F(QueryTest, QueriesSeeObjectsMovedByCodeSinceTheLastStep) {
  GameObject* ball = Ball("Ball", {0, 0, 0});
  Body(ball)->useGravity = false;
  Step();
  ball->SetPosition({10, 0, 0});
  // The step left the ball at the origin; a query using that pose would still find it here.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.6f).empty());
  EXPECT_EQ(Names(Physics::OverlapSphere({10, 0, 0}, 0.6f)), (NameList{"Ball"}));
  // Created this frame, not yet stepped.
  StaticBox("Fresh", {-10, 0, 0}, {1, 1, 1});
  EXPECT_EQ(Names(Physics::OverlapSphere({-10, 0, 0}, 0.1f)), (NameList{"Fresh"}));
}

TEST_F(QueryTest, RaycastReportsTheNearestHit) {
  StaticBox("Back", {0, 0, 10}, {2, 2, 1});
  GameObject* front = BoxBody("Front", {0, 0, 5}, {2, 2, 1});
  Body(front)->isKinematic = true;
  GameObject* veil = StaticBox("Veil", {0, 0, 2}, {2, 2, 0.1f});
  veil->GetComponent<Collider>()->isTrigger = true;

  RaycastHit hit;
  // The direction has length 2, yet the distance is in world units: Front's face is at 5 - 0.5 =
  // 4.5. Passing false lets the ray through the trigger at 1.95.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, 100, false));
  EXPECT_EQ(hit.gameObject(), front);
  EXPECT_EQ(hit.rigidbody(), Body(front));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), veil);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 1.0f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));
  // A zero direction counts as a miss.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
}

}  // namespace
