// Bodies, colliders and springs coming and going in any order: the records that stay
// keep working (each body falls or hangs on its own spring; counts add up).
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "physics/SpringJoint.h"

using namespace engine;
using testing_support::PhysicsTest;

namespace {

// Three hanging boxes A, B, C on springs to anchors above them, and a loose ball D.
// An operation: "-X" destroys X, "-Xs" its spring, "-Xc" its collider, "+P" adds a body
// to a new parent object P above box B (which then owns B's collider and spring).
struct BookCase {
  const char* name;
  std::vector<std::string> ops;
  int bodies, colliders;
};
void PrintTo(const BookCase& c, std::ostream* os) { *os << c.name; }

class BookkeepingTest : public PhysicsTest, public testing::WithParamInterface<BookCase> {
 protected:
  GameObject* Hanging(const char* name, float x) {
    GameObject* o = BoxBody(name, {x, 5, 0}, {0.5f, 0.5f, 0.5f});
    Body(o)->constraints = RigidbodyConstraints::FreezeRotation;
    auto* s = o->AddComponent<SpringJoint>();
    s->connectedAnchor = {x, 5, 0};
    s->spring = 200;
    s->damper = 5;
    return o;
  }
  void Apply(const std::string& op) {
    GameObject* o = objects_.at(op.substr(1, 1));
    if (op[0] == '+') {
      GameObject* holder = Object("Holder", o->position());
      o->SetParent(holder);
      holder->AddComponent<Rigidbody>()->isKinematic = true;
      objects_["P"] = holder;
      Body(o)->SetEnabled(false);
    } else if (op.size() == 2) {
      Destroy(o);
      objects_.erase(op.substr(1, 1));
    } else if (op[2] == 's') {
      Destroy(o->GetComponent<SpringJoint>());
    } else {
      Destroy(o->GetComponent<Collider>());
    }
  }
  std::map<std::string, GameObject*> objects_;
};

TEST_P(BookkeepingTest, RecordsThatStayKeepWorking) {
  const BookCase& c = GetParam();
  objects_ = {{"A", Hanging("A", -3)}, {"B", Hanging("B", 0)}, {"C", Hanging("C", 3)},
              {"D", Ball("D", {6, 5, 0}, 0.25f)}};
  Frames(5);
  for (const std::string& op : c.ops) {
    Apply(op);
    Frame();
  }
  Frames(120);
  const auto s = physics().stats();
  EXPECT_EQ(s.bodies, c.bodies);
  EXPECT_EQ(s.colliders, c.colliders);
  for (const auto& [name, o] : objects_) {
    if (name == "P") continue;
    Rigidbody* body = Body(o);
    const bool sprung = body && body->enabled() && o->GetComponent<SpringJoint>() && name != "D";
    if (!body || !body->enabled()) {
      // Held by the kinematic holder: stays where it was put.
      EXPECT_NEAR(o->position().y, 5, 0.05f) << name;
    } else if (sprung) {
      // On its spring: hangs m g / k below the anchor.
      EXPECT_NEAR(o->position().y, 5 - 9.81f / 200, 0.01f) << name;
    } else {
      EXPECT_LT(o->position().y, 0) << name << " should have fallen";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, BookkeepingTest,
    testing::Values(BookCase{"nothing", {}, 4, 4},
                    BookCase{"first_removed", {"-A"}, 3, 3},
                    BookCase{"middle_removed", {"-B"}, 3, 3},
                    BookCase{"last_removed", {"-D"}, 3, 3},
                    BookCase{"all_but_one_in_reverse", {"-D", "-C", "-B"}, 1, 1},
                    BookCase{"spring_then_its_body", {"-Bs", "-B"}, 3, 3},
                    BookCase{"spring_of_one_body_of_another", {"-As", "-C"}, 3, 3},
                    BookCase{"collider_then_body", {"-Cc", "-A"}, 3, 2},
                    BookCase{"body_added_above_then_others_removed", {"+B", "-A", "-D"}, 2, 2}),
    [](const testing::TestParamInfo<BookCase>& info) { return std::string(info.param.name); });

}  // namespace
