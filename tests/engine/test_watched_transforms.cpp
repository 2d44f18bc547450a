/*
 * Tests the serial number that changes when a watched object moves in the world. Watching one
 * object also covers its parents, since their moves carry it along, but not its children or
 * unrelated objects. Each test reads the serial, moves something and compares; only a difference
 * matters, not its size.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "WorldFixture.h"
#include "engine/GameObject.h"

using namespace engine;

namespace {

// Root > Mid > Marked > Below, and a Stranger beside them; only Marked is watched.
class WatchedTransformTest : public testing_support::WorldTest {
 protected:
  // The chain is complete before Marked is watched, so the mark has both parents to reach.
  void SetUp() override {
    root = CreateObject("Root");
    mid = CreateObject("Mid", root);
    marked = CreateObject("Marked", mid);
    below = CreateObject("Below", marked);
    stranger = CreateObject("Stranger");
    marked->WatchTransform();
  }

 public:
  // Public because the lambdas in kMoves are not members and reach these through a reference.
  GameObject* root = nullptr;
  GameObject* mid = nullptr;
  GameObject* marked = nullptr;
  GameObject* below = nullptr;
  GameObject* stranger = nullptr;
};

struct Move {
  const char* name;
  std::function<void(WatchedTransformTest&)> act;
  bool counts;  // moves the marked object
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes.
void PrintTo(const Move& m, std::ostream* os) { *os << m.name; }

class WatchedMoveTest : public WatchedTransformTest, public ::testing::WithParamInterface<Move> {};

TEST_P(WatchedMoveTest, OnlyMovesOfTheMarkedObjectCount) {
  const unsigned before = GameObject::watchedTransformSerial();
  GetParam().act(*this);
  EXPECT_EQ(GameObject::watchedTransformSerial() != before, GetParam().counts);
}

const Move kMoves[] = {
    {"ItsOwnPosition", [](WatchedTransformTest& t) { t.marked->SetPosition({1, 0, 0}); }, true},
    {"AParentsRotation", [](WatchedTransformTest& t) { t.root->SetRotation(Quat(0.7f, 0, 0.7f, 0)); }, true},
    {"AParentsScale", [](WatchedTransformTest& t) { t.root->SetLocalScale({2, 2, 2}); }, true},
    {"AChild", [](WatchedTransformTest& t) { t.below->SetPosition({0, 3, 0}); }, false},
    {"AnotherRoot", [](WatchedTransformTest& t) { t.stranger->SetPosition({0, 3, 0}); }, false},
};
INSTANTIATE_TEST_SUITE_P(Moves, WatchedMoveTest, ::testing::ValuesIn(kMoves),
                         [](const ::testing::TestParamInfo<Move>& i) { return std::string(i.param.name); });

TEST_F(WatchedTransformTest, ANewParentCarriesTheMarkAlong) {
  marked->SetParent(stranger);
  // Read after SetParent, so a change caused by the new parent itself cannot pass for the move
  // below.
  unsigned before = GameObject::watchedTransformSerial();
  stranger->SetPosition({5, 0, 0});
  EXPECT_NE(GameObject::watchedTransformSerial(), before);
  // Marking a child later marks the parents it has then.
  GameObject* lone = CreateObject("Lone");
  GameObject* leaf = CreateObject("Leaf", lone);
  // Nothing under Lone is watched yet, so its first move must leave the serial alone.
  before = GameObject::watchedTransformSerial();
  lone->SetPosition({1, 1, 1});
  EXPECT_EQ(GameObject::watchedTransformSerial(), before);
  leaf->WatchTransform();
  // A position other than the last one, so this is a real move.
  lone->SetPosition({2, 1, 1});
  EXPECT_NE(GameObject::watchedTransformSerial(), before);
}

}  // namespace
