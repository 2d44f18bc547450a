// Copies of a template come from its parsed form; they must be the objects the JSON says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneFile.h"
#include "physics/Colliders.h"
#include "physics/Rigidbody.h"
#include "physics/SpringJoint.h"

namespace {

using engine::GameObject;
using engine::TemplateRef;

// A template with a nested template, children, transforms, a disabled component, a
// reference inside the copy, and a component merged into the nested template's own.
constexpr const char* kWheel = R"({"name": "Wheel", "tag": "wheel", "scale": [0.5, 0.5, 0.5],
  "components": [{"type": "SphereCollider", "radius": 0.4}, {"type": "Rigidbody", "mass": 2}]})";
// Front takes its position and name from this entry, its scale, tag and collider from the wheel,
// and its mass of 3 replaces the wheel's 2. The wheel under Back overrides nothing and keeps mass
// 2 and the name Wheel. The cart is wrapped in an "objects" list while the wheel is a bare object,
// so both ways of writing a template are covered.
constexpr const char* kCart = R"({"objects": [{"name": "Cart", "position": [1, 2, 3], "rotation": [0, 90, 0],
  "components": [{"type": "BoxCollider", "size": [2, 1, 3], "friction": 0.1},
                 {"type": "Rigidbody", "mass": 10, "useGravity": false, "enabled": false}],
  "children": [
    {"template": "Copy/Wheel", "name": "Front", "position": [0, -0.5, 1],
     "components": [{"type": "Rigidbody", "mass": 3}]},
    {"name": "Back", "active": false, "children": [{"template": "Copy/Wheel"}]}]}]})";

class TemplateCopyTest : public testing_support::WorldTest {
 protected:
  // The cart names the wheel by its path, so both resources must be written before a test
  // instantiates the cart.
  void SetUp() override {
    WriteResource("Copy/Wheel", kWheel);
    WriteResource("Copy/Cart", kCart);
  }
  // The cart written out by hand, the wheels in place, built as a scene from its JSON.
  GameObject* FromJson() {
    // This text repeats by hand what kWheel and kCart give once merged. A change to either of them
    // must be made here too, or the comparison fails.
    const char* scene = R"({"objects": [{"name": "Cart", "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [{"type": "BoxCollider", "size": [2, 1, 3], "friction": 0.1},
                     {"type": "Rigidbody", "mass": 10, "useGravity": false, "enabled": false}],
      "children": [
        {"name": "Front", "tag": "wheel", "position": [0, -0.5, 1], "scale": [0.5, 0.5, 0.5],
         "components": [{"type": "SphereCollider", "radius": 0.4}, {"type": "Rigidbody", "mass": 3}]},
        {"name": "Back", "active": false, "children": [{"name": "Wheel", "tag": "wheel", "scale": [0.5, 0.5, 0.5],
         "components": [{"type": "SphereCollider", "radius": 0.4}, {"type": "Rigidbody", "mass": 2}]}]}]}]})";
    // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that returns
    // a value. The caller checks the pointer instead.
    EXPECT_TRUE(engine::BuildScene(*engine::ParseJson(scene), world->activeScene(), "cart as JSON"));
    return world->activeScene().Find("Cart");
  }
};

TEST_F(TemplateCopyTest, ACopyIsTheObjectTreeItsJsonDescribes) {
  GameObject* expected = FromJson();
  ASSERT_NE(expected, nullptr);
  // The expected form is taken as JSON before the cart is destroyed, so the copies are compared
  // with a value and not with an object that is gone.
  const engine::OrderedJson want = engine::WriteObject(*expected);
  engine::Destroy(expected);
  Frame();
  for (int copy = 0; copy < 3; ++copy) {  // the first parses, the others reuse
    GameObject* c = engine::Instantiate(TemplateRef{"Copy/Cart"});
    ASSERT_NE(c, nullptr);
    // Comparing the dumped text makes the order of members and components count as well, and a
    // failure shows the two trees line by line.
    EXPECT_EQ(engine::WriteObject(*c).dump(2), want.dump(2)) << "copy " << copy;
    // These ask the copy itself, since equal JSON alone would not show a state that the writer
    // drops on both sides.
    EXPECT_FALSE(c->GetComponent<engine::Rigidbody>()->enabled());
    EXPECT_FALSE(c->Find("Back")->activeSelf());
    EXPECT_EQ(c->Find("Front")->GetComponents<engine::Rigidbody>().size(), 1u);  // merged, not added
  }
  EXPECT_TRUE(Errors().empty());
}

// Parsing happens once but the errors must come with every copy, so the second round guards
// against a template that complains only when it is first read.
TEST_F(TemplateCopyTest, EveryCopyOfABrokenTemplateReportsItsErrors) {
  WriteResource("Copy/Broken", R"({"name": "B", "colour": "red",
    "components": [{"type": "NoSuchThing"}, {"type": "Rigidbody", "mass": "heavy"}]})");
  for (int copy = 0; copy < 2; ++copy) {
    // The capture is restarted for each copy so that its errors are counted alone; otherwise the
    // second round would also count those of the first.
    engine::Log::StopCapture();
    engine::Log::StartCapture();
    GameObject* b = engine::Instantiate(TemplateRef{"Copy/Broken"});
    ASSERT_NE(b, nullptr);  // what could be read is kept
    EXPECT_NE(b->GetComponent<engine::Rigidbody>(), nullptr);
    const auto errors = Errors();
    // ASSERT, because the lines below index three entries. They also fix the order: the object's
    // own member first, then the components as they are listed.
    ASSERT_EQ(errors.size(), 3u) << "copy " << copy;
    EXPECT_NE(errors[0].find("unknown member 'colour'"), std::string::npos);
    EXPECT_NE(errors[1].find("unknown component type 'NoSuchThing'"), std::string::npos);
    EXPECT_NE(errors[2].find("mass"), std::string::npos);
  }
}

TEST_F(TemplateCopyTest, AClearedCacheReadsTheTemplateAgain) {
  ASSERT_EQ(engine::Instantiate(TemplateRef{"Copy/Wheel"})->tag(), "wheel");
  // Rewriting the resource is not enough to change what is instantiated: the next copy still has
  // the old tag, and only ClearCache brings in "spare".
  WriteResource("Copy/Wheel", R"({"name": "Wheel", "tag": "spare"})");
  EXPECT_EQ(engine::Instantiate(TemplateRef{"Copy/Wheel"})->tag(), "wheel");  // parsed once
  engine::Resources::ClearCache();
  EXPECT_EQ(engine::Instantiate(TemplateRef{"Copy/Wheel"})->tag(), "spare");
  EXPECT_EQ(engine::Instantiate(TemplateRef{"Copy/Missing"}), nullptr);
  // The one error belongs to the missing template; the wheel's three copies must add none.
  EXPECT_EQ(Errors().size(), 1u);
}

// Copies take the fields a template gives from values decoded at the first copy; they must
// be the objects and the errors that reading the entry at every copy gives.
TEST_F(TemplateCopyTest, CopiesFromPreparedFieldsEqualCopiesReadFromTheEntry) {
  // Each case is instantiated three times in both modes, and errorsPerCopy must hold for every one
  // of those six copies.
  struct Case {
    const char* what;
    const char* json;
    size_t errorsPerCopy;
  };
  const Case cases[] = {
      {"plain values of every kind, an integer written as 3.0",
       R"({"name": "Tile", "components": [{"type": "Rigidbody", "mass": 0.1, "useGravity": false,
           "constraints": ["FreezePositionX", "FreezeRotation"], "collisionDetectionMode": "Continuous"},
           {"type": "BoxCollider", "size": [0.6, 0.2, 0.6], "center": [0, 0.4, 0], "isTrigger": true}]})",
       0},
      {"a reference inside the copy",
       R"({"name": "Hinge", "components": [{"type": "SpringJoint", "spring": 100, "connectedBody": "Hinge/Arm"}],
           "children": [{"name": "Arm", "components": [{"type": "Rigidbody", "mass": 2}]}]})",
       0},
      {"a wrong value, an unknown field and one ignored before a good one",
       R"({"name": "Odd", "components": [{"type": "Rigidbody", "mass": "heavy", "colour": 1, "drag": 0.5},
           {"type": "SphereCollider", "radius": [1], "enabled": false}]})",
       3},
      {"an entry that is not an object", R"({"name": "Bare", "components": [{"type": "Rigidbody"}, 5]})", 1},
  };
  for (const Case& c : cases) {
    // All cases share one resource path, so the cache has to be cleared after each write, or a
    // later case would be given the template of an earlier one.
    WriteResource("Copy/Case", c.json);
    engine::Resources::ClearCache();
    // Indexed by the bool below: [0] collects the copies read from the entry, [1] those made from
    // prepared fields.
    std::vector<std::string> written[2], errors[2];
    for (const bool prepared : {false, true}) {
      const bool was = engine::SetPreparedTemplateFields(prepared);
      // One copy would not do: the values are decoded at the first, and the later ones show
      // whether reusing them changes anything.
      for (int copy = 0; copy < 3; ++copy) {
        engine::Log::StopCapture();
        engine::Log::StartCapture();
        GameObject* o = engine::Instantiate(TemplateRef{"Copy/Case"});
        ASSERT_NE(o, nullptr) << c.what;
        written[prepared].push_back(engine::WriteObject(*o).dump(2));
        const auto e = Errors();
        EXPECT_EQ(e.size(), c.errorsPerCopy) << c.what << ", copy " << copy;
        errors[prepared].insert(errors[prepared].end(), e.begin(), e.end());
      }
      engine::SetPreparedTemplateFields(was);
    }
    // The lists are compared whole, so copy n of one mode is held against copy n of the other, and
    // the errors must agree in wording and order too.
    EXPECT_EQ(written[1], written[0]) << c.what;
    EXPECT_EQ(errors[1], errors[0]) << c.what;
  }
}

// A reference out of the copy names what the scene holds when that copy is made.
TEST_F(TemplateCopyTest, EachCopyResolvesItsReferencesOutOfTheCopyAgain) {
  WriteResource("Copy/Tether", R"({"name": "Tether", "components": [{"type": "SpringJoint", "spring": 5,
    "connectedBody": "/Post"}]})");
  // The second round is the real test. The template is already parsed and a new post stands in the
  // scene; a target remembered from round 0 would be the destroyed post's body, not this one's.
  for (int round = 0; round < 2; ++round) {
    GameObject* post = world->CreateObject("Post");
    auto* body = post->AddComponent<engine::Rigidbody>();
    GameObject* t = engine::Instantiate(TemplateRef{"Copy/Tether"});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetComponent<engine::SpringJoint>()->connectedBody.get(), body) << "round " << round;
    engine::Destroy(post);
    engine::Destroy(t);
    // The frame lets the destroyed objects go before the next round, so that "/Post" can then name
    // only the new post.
    Frame();
  }
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
