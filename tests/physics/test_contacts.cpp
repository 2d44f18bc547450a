#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "physics/Colliders.h"
#include "physics/Physics.h"

using namespace engine;
using testing_support::ContactRecorder;
using testing_support::PhysicsTest;

namespace {

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, CollisionEntersOncePerPairAndExitsWhenSeparated) {
  GameObject* ground = Ground();
  ContactRecorder* g = Record(ground);
  GameObject* ball = Ball("Ball", {0, 2, 0});
  ContactRecorder* b = Record(ball);
  Step(100);  // lands and rests: still one report
  ASSERT_EQ(g->Count("enter"), 1);
  ASSERT_EQ(b->Count("enter"), 1);
  EXPECT_EQ(g->log[0].other, "Ball");
  EXPECT_TRUE(g->log[0].otherHasBody);
  EXPECT_EQ(b->log[0].other, "Ground");
  EXPECT_FALSE(b->log[0].otherHasBody);

  // Normals point away from the other side: down in the ground's report, up in the ball's.
  const Collision& c = g->collisions[0];
  EXPECT_EQ(c.collider(), ball->GetComponent<Collider>());
  EXPECT_EQ(c.rigidbody(), Body(ball));
  ASSERT_GE(c.contactCount(), 1);
  EXPECT_LT(c.GetContact(0).normal.y, -0.9f);
  EXPECT_GT(b->collisions[0].GetContact(0).normal.y, 0.9f);
  EXPECT_LT(c.relativeVelocity().y, -5.0f);  // met at about sqrt(2 g 1.5) = 5.4 m/s
  EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.05f);

  Body(ball)->SetVelocity({0, 8, 0});
  Step(5);
  EXPECT_EQ(g->Count("exit"), 1);
  EXPECT_EQ(b->Count("exit"), 1);
  Step(100);  // and back down: a new contact
  EXPECT_EQ(g->Count("enter"), 2);
}

TEST_F(ContactTest, TriggerReportsEnterAndExitToBothSides) {
  GameObject* zone = StaticBox("Zone", {0, 5, 0}, {4, 1, 4});
  zone->GetComponent<Collider>()->isTrigger = true;
  ContactRecorder* z = Record(zone);
  GameObject* ball = Ball("Ball", {0, 8, 0}, 0.25f);
  ContactRecorder* b = Record(ball);
  Step(80);  // falls through the zone
  EXPECT_EQ(z->Count("trigger-enter"), 1);
  EXPECT_EQ(z->Count("trigger-exit"), 1);
  EXPECT_EQ(b->Count("trigger-enter"), 1);
  EXPECT_EQ(b->Count("trigger-exit"), 1);
  EXPECT_EQ(z->Count("enter"), 0);
  EXPECT_LT(ball->position().y, 3.0f);  // a trigger does not stop anything
  EXPECT_EQ(z->log[0].other, "Ball");
}

TEST_F(ContactTest, TriggerContactNeedsABodyOnOneSide) {
  GameObject* zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4});
  zone->GetComponent<Collider>()->isTrigger = true;
  ContactRecorder* z = Record(zone);
  StaticBox("Crate", {0, 0, 0}, {1, 1, 1});
  GameObject* kin = BoxBody("Lift", {1, 0, 0}, {1, 1, 1});
  Body(kin)->isKinematic = true;
  Step(5);
  ASSERT_EQ(z->log.size(), 1u);
  EXPECT_EQ(z->log[0].kind, "trigger-enter");
  EXPECT_EQ(z->log[0].other, "Lift");
}

TEST_F(ContactTest, KinematicAndStaticSolidsDoNotReportToEachOther) {
  GameObject* wall = StaticBox("Wall", {0, 0, 0}, {1, 1, 1});
  ContactRecorder* w = Record(wall);
  GameObject* kin = BoxBody("Lift", {0.5f, 0, 0}, {1, 1, 1});
  Body(kin)->isKinematic = true;
  Step(5);
  EXPECT_TRUE(w->log.empty());
}

TEST_F(ContactTest, ChildCollidersOfABodyReportTheirOwnObject) {
  ContactRecorder* gr = Record(Ground());

  GameObject* root = Object("Soldier", {0, 2, 0});
  root->SetTag("Player");
  root->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
  ContactRecorder* rootRec = Record(root);
  GameObject* leftFoot = Object("LeftFoot", {-0.3f, 1.8f, 0}, root);
  leftFoot->SetTag("soldier");
  leftFoot->AddComponent<BoxCollider>()->size = {0.2f, 0.4f, 0.2f};
  ContactRecorder* footRec = Record(leftFoot);
  GameObject* rightFoot = Object("RightFoot", {0.3f, 1.8f, 0}, root);
  rightFoot->SetTag("soldier");
  rightFoot->AddComponent<BoxCollider>()->size = {0.2f, 0.4f, 0.2f};
  GameObject* head = Object("Head", {0, 3, 0}, root);
  head->AddComponent<SphereCollider>()->radius = 0.3f;
  Step(120);

  // One report per child collider touching the ground, naming the child's own object.
  ASSERT_EQ(gr->Count("enter"), 2);
  for (const Collision& c : gr->collisions) {
    EXPECT_EQ(c.gameObject()->tag(), "soldier");
    EXPECT_EQ(c.rigidbody(), Body(root));
  }
  // The body's object hears of both; the foot's own object only of its own.
  EXPECT_EQ(rootRec->Count("enter"), 2);
  ASSERT_EQ(footRec->Count("enter"), 1);
  EXPECT_EQ(footRec->log[0].other, "Ground");
  EXPECT_EQ(leftFoot->GetComponent<Collider>()->attachedRigidbody(), Body(root));
  // The body rests on its feet: the head stays above the ground.
  EXPECT_GT(head->position().y, 0.9f);
}

TEST_F(ContactTest, HidingEndsContactsQuietlyAndShowingStartsThemAgain) {
  GameObject* ground = Ground();
  ContactRecorder* g = Record(ground);
  GameObject* ball = Ball("Ball", {0, 0.5f, 0});
  Step(10);
  ASSERT_EQ(g->Count("enter"), 1);
  ball->SetActive(false);
  Step(10);
  EXPECT_EQ(g->Count("exit"), 0);
  ball->SetActive(true);
  Step(10);
  EXPECT_EQ(g->Count("enter"), 2);
}

TEST_F(ContactTest, ReportsGoOnlyToActiveEnabledComponents) {
  GameObject* ground = Ground();
  ContactRecorder* off = Record(ground);
  off->SetEnabled(false);
  ContactRecorder* on = Record(ground);
  Ball("Ball", {0, 0.5f, 0});
  Step(10);
  EXPECT_TRUE(off->log.empty());
  EXPECT_EQ(on->Count("enter"), 1);
}

TEST_F(ContactTest, APartnerDestroyedByAnEarlierHandlerIsSkipped) {
  GameObject* ground = Ground();
  ContactRecorder* g = Record(ground);
  GameObject* ball = Ball("Ball", {0, 0.5f, 0});
  int ballReports = 0;
  ContactRecorder* b = Record(ball);
  b->onEnter = [&](const Collision&) { ++ballReports; };
  // The ground (created first) hears first and destroys the ball at once.
  g->onEnter = [&](const Collision& c) { DestroyImmediate(c.gameObject()); };
  Step(5);
  EXPECT_EQ(g->Count("enter"), 1);
  EXPECT_EQ(ballReports, 0);
  Step(5);
  EXPECT_EQ(physics().stats().touchingPairs, 0);
}

TEST_F(ContactTest, ScaledCollidersAndStaticMeshes) {
  // A flat grid of triangles like a generated surface, with unused all-zero entries at the end.
  GameObject* tramp = Object("Tramp", {0, 1, 0});
  auto* mc = tramp->AddComponent<MeshCollider>();
  std::vector<Vec3> verts;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) verts.push_back({c - 1.5f, 0, r - 1.5f});
  std::vector<int> tris;
  for (int c = 1; c < 4; ++c)
    for (int r = 1; r < 4; ++r) {
      auto V = [](int cc, int rr) { return cc + 4 * rr; };
      tris.insert(tris.end(), {V(c - 1, r), V(c, r), V(c, r - 1), V(c, r - 1), V(c - 1, r - 1), V(c - 1, r)});
    }
  tris.resize(6 * 16, 0);
  mc->SetMesh(verts, tris);
  ContactRecorder* t = Record(tramp);
  GameObject* ball = Ball("Ball", {0, 3, 0}, 0.25f);
  Step(100);
  EXPECT_EQ(t->Count("enter"), 1);
  EXPECT_NEAR(ball->position().y, 1.25f, 0.03f);

  // Scale grows a static box: a ball dropped on a unit box scaled by 3 rests on its top.
  GameObject* crate = StaticBox("Crate", {10, 0, 0}, {1, 1, 1});
  crate->SetLocalScale({3, 3, 3});
  GameObject* ball2 = Ball("Ball2", {10, 4, 0}, 0.25f);
  Step(100);
  EXPECT_NEAR(ball2->position().y, 1.75f, 0.03f);
}

TEST_F(ContactTest, CollidersOfARemovedBodyStayWhereTheyAreAsStaticOnes) {
  GameObject* crate = BoxBody("Crate", {0, 3, 0}, {1, 1, 1});
  Body(crate)->useGravity = false;
  GameObject* sensor = Object("Sensor", {0, 4, 0}, crate);
  auto* trig = sensor->AddComponent<SphereCollider>();
  trig->isTrigger = true;
  trig->radius = 0.3f;
  Step();
  DestroyImmediate(Body(crate));
  ContactRecorder* s = Record(sensor);
  // A ball falling through the old sensor spot: the trigger is static there now.
  Ball("Ball", {0, 6, 0}, 0.2f);
  Step(60);
  EXPECT_EQ(s->Count("trigger-enter"), 1);
  EXPECT_EQ(Physics::OverlapSphere({0, 3, 0}, 0.1f).size(), 1u);  // the crate's box, static
}

TEST_F(ContactTest, RemovingWhatABodySleepsOnWakesIt) {
  GameObject* shelf = StaticBox("Shelf", {0, 2, 0}, {2, 0.2f, 2});
  GameObject* ball = Ball("Ball", {0, 2.6f, 0});
  Step(250);
  ASSERT_TRUE(Body(ball)->IsSleeping());
  shelf->SetActive(false);
  Step(20);
  EXPECT_LT(ball->position().y, 2.0f);
}

}  // namespace
