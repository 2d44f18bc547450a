/*
 * Drives an event's handler list through registration, removal by owner and operation, and changes
 * made while a notification is running. Handlers append a tagged line to a vector held by the
 * test, so one comparison shows who ran, in which order and with what argument. That vector is
 * cleared between notifications to keep the comparisons apart. The last test notifies nobody and
 * goes by the handler count alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Event.h"

using namespace engine;

namespace {

// Both operations share one owner and one signature, so the separators ":" and "/other:" are what
// tell them apart in the results.
struct Listener {
  std::vector<std::string>* calls;
  std::string id;
  void OnValue(int v) { calls->push_back(id + ":" + std::to_string(v)); }
  void OnOther(int v) { calls->push_back(id + "/other:" + std::to_string(v)); }
};

using V = std::vector<std::string>;

TEST(EventTest, SameHandlerTwiceIsCalledTwiceAndRemovedOneAtATime) {
  V calls;
  Listener a{&calls, "a"};
  engine::Event<int> e;
  e.Add(&a, &Listener::OnValue);
  e.Add(&a, &Listener::OnValue);
  e.Invoke(1);
  EXPECT_EQ(calls, (V{"a:1", "a:1"}));
  calls.clear();
  e.Remove(&a, &Listener::OnValue);
  e.Invoke(2);
  EXPECT_EQ(calls, (V{"a:2"}));
  calls.clear();
  e.Remove(&a, &Listener::OnValue);
  e.Remove(&a, &Listener::OnValue);  // absent: nothing happens
  e.Invoke(3);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(e.HasListeners());
}

TEST(EventTest, RemoveDropsTheLatestRegistrationOfThatOwnerAndOperation) {
  V calls;
  Listener a{&calls, "a"}, b{&calls, "b"};
  engine::Event<int> e;
  e.Add(&a, &Listener::OnValue);
  e.Add(&b, &Listener::OnValue);
  e.Add(&a, &Listener::OnOther);
  e.Add(&a, &Listener::OnValue);
  // Dropping the first instead would leave b:7, a/other:7, a:7.
  e.Remove(&a, &Listener::OnValue);  // the fourth, not the first
  e.Invoke(7);
  EXPECT_EQ(calls, (V{"a:7", "b:7", "a/other:7"}));
}

TEST(EventTest, ChangesDuringANotificationWaitForTheNextOne) {
  V calls;
  Listener a{&calls, "a"};
  engine::Event<int> e;
  HandlerKey self = HandlerKey::Named(&calls, "self");
  e.Add(self, [&](int v) {
    calls.push_back("self:" + std::to_string(v));
    // The handler removes itself while it runs and adds another. Invoke(1) still reaches a/other
    // and not the newcomer, which is first called by Invoke(2), after the handlers already there.
    e.Remove(self);
    e.Add(&a, &Listener::OnValue);
  });
  e.Add(&a, &Listener::OnOther);
  e.Invoke(1);
  EXPECT_EQ(calls, (V{"self:1", "a/other:1"}));
  calls.clear();
  e.Invoke(2);
  EXPECT_EQ(calls, (V{"a/other:2", "a:2"}));
}

TEST(EventTest, NamedHandlersMatchByTextNotByAddress) {
  engine::Event<> e;
  int owner = 0;
  int calls = 0;
  std::string name = "OnLoaded";
  e.Add(HandlerKey::Named(&owner, name), [&] { ++calls; });
  e.Add(HandlerKey::Named(&owner, "OnOther"), [&] { ++calls; });
  e.Remove(HandlerKey::Named(&owner, std::string("On") + "Loaded"));
  EXPECT_EQ(e.Count(), 1u);
  e.Remove(HandlerKey::Named(&calls, "OnOther"));  // another owner: no match
  EXPECT_EQ(e.Count(), 1u);
}

}  // namespace
