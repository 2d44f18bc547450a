/*
 * Checks that Instance() of a Singleton searches the world for an existing component and never
 * creates one. Components on inactive objects are passed over, and a destroyed find is replaced by
 * a new search.
 */
#include <gtest/gtest.h>

#include "engine/WorldFixture.h"
#include "core/Singleton.h"
#include "engine/Registry.h"

namespace {

class Store : public TolvarInteractive::Shared::Singleton<Store> {
  ENGINE_COMPONENT(Store)
};

class SingletonTest : public testing_support::WorldTest {};

TEST_F(SingletonTest, FindsButNeverCreates) {
  EXPECT_EQ(Store::Instance(), nullptr);
  EXPECT_TRUE(world->FindObjectsOfType<Store>(true).empty());
  auto* s = engine::CreateObject("Store")->AddComponent<Store>();
  EXPECT_EQ(Store::Instance(), s);
}

TEST_F(SingletonTest, IgnoresHiddenObjects) {
  auto* o = engine::CreateObject("Store");
  o->SetActive(false);
  o->AddComponent<Store>();
  EXPECT_EQ(Store::Instance(), nullptr);
  o->SetActive(true);
  EXPECT_NE(Store::Instance(), nullptr);
}

TEST_F(SingletonTest, SearchesAgainOnceTheFoundOneIsDestroyed) {
  auto* first = engine::CreateObject("First")->AddComponent<Store>();
  auto* second = engine::CreateObject("Second")->AddComponent<Store>();
  EXPECT_EQ(Store::Instance(), first);
  engine::Destroy(&first->gameObject());
  // Runs a frame so that the destruction is complete before the next lookup; the pointer in first
  // must not be used after this.
  Frame();
  EXPECT_EQ(Store::Instance(), second);
}

}  // namespace
