/*
 * Checks how physics components are read from and written to JSON. The first test builds a whole
 * scene from text, finds the objects by name, compares their fields and then copies one of them.
 * The second calls FieldIO for RigidbodyConstraints directly, without a scene, with forms it must
 * accept, forms it must refuse, and the two forms it writes.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/Log.h"
#include "engine/SceneFile.h"
#include "physics/Joints.h"
#include "physics/SpringJoint.h"

using namespace engine;
using testing_support::PhysicsTest;

namespace {

class PhysicsFieldsTest : public PhysicsTest {
 protected:
  // The objects land in the fixture world's active scene, which is why the tests can look them up
  // through world. The result is BuildScene's own.
  bool Build(const char* text) {
    auto j = ParseJson(text);
    EXPECT_TRUE(j.has_value());
    return BuildScene(*j, world->activeScene(), "test scene");
  }
};

TEST_F(PhysicsFieldsTest, SceneFilesBuildBodiesCollidersAndJoints) {
  // Crate mixes the written forms on purpose of coverage: a list of names for constraints, one
  // name for the detection mode, a plain number for direction, nested objects for limits, and
  // another object's name for a connected body.
  ASSERT_TRUE(Build(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [20, 1, 20], "friction": 0.4}]},
    {"name": "Anchor", "position": [0, 6, 0],
     "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.1}]},
    {"name": "Crate", "position": [0, 4, 0],
     "components": [
       {"type": "Rigidbody", "mass": 2.5, "drag": 0.1, "constraints": ["FreezePositionX", "FreezeRotation"],
        "collisionDetectionMode": "Continuous"},
       {"type": "CapsuleCollider", "radius": 0.25, "height": 1, "direction": 2, "center": [0, 0.5, 0]},
       {"type": "SpringJoint", "connectedBody": "Anchor", "spring": 40, "damper": 1.5,
        "autoConfigureConnectedAnchor": false, "connectedAnchor": [0, -1, 0]},
       {"type": "HingeJoint", "connectedBody": "Anchor", "axis": [0, 0, 1], "useLimits": true,
        "limits": {"min": -10, "max": 45}},
       {"type": "CharacterJoint", "swing1Limit": 20, "twistLimit": {"min": -5, "max": 5}}]},
    {"name": "Surface",
     "components": [{"type": "MeshCollider", "isTrigger": true,
       "sharedMesh": {"vertices": [[0,0,0], [1,0,0], [0,0,1]], "triangles": [0, 1, 2]}}]}
  ]})"));
  GameObject* crate = world->FindObjectByName("Crate");
  ASSERT_NE(crate, nullptr);
  Rigidbody* rb = Body(crate);
  EXPECT_FLOAT_EQ(rb->mass, 2.5f);
  // The names in the list are combined into one mask with a bitwise or.
  EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(rb->collisionDetectionMode, CollisionDetectionMode::Continuous);
  auto* cap = crate->GetComponent<CapsuleCollider>();
  EXPECT_EQ(cap->direction, 2);
  EXPECT_EQ(cap->center, Vec3(0, 0.5f, 0));
  auto* spring = crate->GetComponent<SpringJoint>();
  // The file names only the object "Anchor"; the reference resolves to the Rigidbody on it.
  EXPECT_EQ(spring->connectedBody.get(), Body(world->FindObjectByName("Anchor")));
  EXPECT_FLOAT_EQ(spring->spring, 40);
  auto* hinge = crate->GetComponent<HingeJoint>();
  EXPECT_TRUE(hinge->useLimits);
  EXPECT_FLOAT_EQ(hinge->limits.max, 45);
  EXPECT_FLOAT_EQ(crate->GetComponent<CharacterJoint>()->twistLimit.min, -5);
  auto* mesh = world->FindObjectByName("Surface")->GetComponent<MeshCollider>();
  ASSERT_TRUE(mesh->sharedMesh);
  // This counts indices, not triangles: three make the one triangle.
  EXPECT_EQ(mesh->sharedMesh->triangles.size(), 3u);
  EXPECT_FLOAT_EQ(world->FindObjectByName("Ground")->GetComponent<BoxCollider>()->friction, 0.4f);

  // Copies go through the written form: the values survive.
  GameObject* copy = Instantiate(crate);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Body(copy)->constraints, rb->constraints);
  EXPECT_EQ(copy->GetComponent<CapsuleCollider>()->height, 1.0f);
  // No values are compared after this; the steps run with the joints, the mesh trigger and the
  // copied crate all in place.
  Step(10);
}

TEST_F(PhysicsFieldsTest, ConstraintsReadAsNumbersNamesOrLists) {
  struct Case {
    const char* json;
    RigidbodyConstraints expect;
  };
  // 126 is 2 + 4 + 8 + 16 + 32 + 64, so the value 1 lies outside the full mask, and it is among
  // the refused inputs below.
  const Case cases[] = {
      {"126", RigidbodyConstraints::FreezeAll},
      {"\"FreezeRotation\"", RigidbodyConstraints::FreezeRotation},
      {"[\"FreezePositionY\", \"FreezeRotationZ\"]",
       RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationZ},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Starts from None, which no case expects, so a read that left the value alone would fail.
    RigidbodyConstraints v = RigidbodyConstraints::None;
    ReadContext ctx;
    EXPECT_TRUE(FieldIO<RigidbodyConstraints>::Read(*ParseJson(c.json), v, ctx));
    EXPECT_EQ(v, c.expect);
  }
  // In turn an unknown name, a number with a bit outside the mask, a list holding a number instead
  // of a name, and a wrong JSON type.
  for (const char* bad : {"\"FreezeEverything\"", "1", "[2]", "true"}) {
    SCOPED_TRACE(bad);
    RigidbodyConstraints v = RigidbodyConstraints::FreezeAll;
    // A fresh context for each input keeps one input's error from counting for the next.
    ReadContext ctx;
    EXPECT_FALSE(FieldIO<RigidbodyConstraints>::Read(*ParseJson(bad), v, ctx));
    EXPECT_EQ(v, RigidbodyConstraints::FreezeAll);  // unchanged
    // A refusal shows twice, in the returned false and in the context.
    EXPECT_FALSE(ctx.ok());
  }
  WriteContext w;
  // A mask that has a name of its own is written as that name.
  EXPECT_EQ(FieldIO<RigidbodyConstraints>::Write(RigidbodyConstraints::FreezeRotation, w), "FreezeRotation");
  // This pair has no single name, so the number is written: 34 is 2 + 32, one bit for each flag.
  EXPECT_EQ(FieldIO<RigidbodyConstraints>::Write(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY, w),
            34);
}

}  // namespace
