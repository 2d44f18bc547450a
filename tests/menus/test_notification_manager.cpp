// The reminder notification manager over the real kit: the shipped template, the data
// folder's Notifications.json across runs, and the alert the kit draws for permission.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/SharedUtils.h"
#include "engine/Application.h"
#include "engine/WorldFixture.h"
#include "menus/LUD_NotificationManager.h"
#include "native/Alerts.h"
#include "native/Notifications.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "ui/Button.h"
#include "ui/Text.h"

using native::AuthorizationStatus;
using TolvarInteractive::Shared::SharedUtils;

namespace {

// Together these two lines show the order of events: the access line appears once the permission
// question is answered, the schedule line each time a reminder is handed over.
constexpr const char* kAccessFinished = "Ludora: Request for access finished.";
constexpr const char* kScheduled = "Ludora: Request to schedule notification finished successfully.";

class NotificationManagerTest : public testing_support::WorldTest {
 protected:
  NotificationManagerTest() {
    WriteScene("Start", R"({ "objects": [ { "template": "Menus/NotificationManager" } ] })");
    WriteScene("Menu", R"({ "objects": [ { "name": "MenuThing" } ] })");
  }
  // A run of the game: a fresh process, the start scene, a few frames.
  void StartRun(const char* scene = "Start") {
    MakeWorld();
    SharedUtils::EnableLogs() = true;
    world->LoadScene(scene);
    Frames(3);
  }
  int Count(const char* line) const { return engine::Log::Count(line); }
  std::vector<std::string> Shipped() const {
    return {"Your trampolines are ready and waiting! Come back for a few more jumps.",
            "Coins are waiting to be collected. Bounce back in and grab them!",
            "Your trooper misses the springs. One more level before bed?"};
  }
  void ExpectTheReminder(const native::Notification& n) {
    EXPECT_EQ(n.identifier, "notification-default");
    EXPECT_EQ(n.title, engine::Application::productName());
    std::vector<std::string> texts = Shipped();
    EXPECT_NE(std::find(texts.begin(), texts.end(), n.body), texts.end()) << n.body;
    EXPECT_EQ(n.intervalSeconds, 24 * 3600.0);  // TimeValue 24: one day
    EXPECT_TRUE(n.repeats);
  }
};

TEST_F(NotificationManagerTest, FirstStartAsksAndSchedulesAtOnceAndAGrantSchedulesAgainInItsPlace) {
  StartRun();
  ASSERT_TRUE(LUD_NotificationManager::Instance());
  EXPECT_EQ(LUD_NotificationManager::Instance()->gameObject().scene(), &world->persistentScene());
  // The kit's explanation is up, and the reminder was handed over without waiting for it.
  ASSERT_NE(native::Alerts::Current(), nullptr);
  EXPECT_EQ(native::Alerts::Current()->title, "Stay in the game");
  std::vector<native::Notification> held = native::Notifications::Pending();
  ASSERT_EQ(held.size(), 1u);
  ExpectTheReminder(held[0]);
  EXPECT_EQ(Count(kScheduled), 1);
  EXPECT_EQ(Count(kAccessFinished), 0);

  world->LoadScene("Menu");  // the answer may come in a later scene
  Frame();
  native::Alerts::Press(native::AlertButton::Action);
  Frames(3);
  const auto& log = engine::Log::Captured();
  auto at = [&](const std::string& text) {
    return std::find_if(log.begin(), log.end(), [&](const engine::LogLine& l) { return l.text == text; });
  };
  ASSERT_NE(at(kAccessFinished), log.end());
  EXPECT_EQ(std::next(at(kAccessFinished))->text, "Ludora: Notification access status: Authorized");
  EXPECT_EQ(Count(kScheduled), 2);
  held = native::Notifications::Pending();
  ASSERT_EQ(held.size(), 1u);  // replaced, not added
  ExpectTheReminder(held[0]);

  // The next run: the answer stands, so nobody is asked; the earlier reminder is replaced.
  engine::Log::ClearCaptured();
  StartRun();
  EXPECT_EQ(native::Alerts::Current(), nullptr);
  EXPECT_EQ(Count(kAccessFinished), 0);
  EXPECT_EQ(Count(kScheduled), 1);
  ASSERT_EQ(native::Notifications::Pending().size(), 1u);
  ExpectTheReminder(native::Notifications::Pending()[0]);
}

TEST_F(NotificationManagerTest, DeniedEarlierSchedulesWithoutAskingAndClearsWhatWasThere) {
  // The stored entry has a different identifier, so the new request cannot simply take its place.
  // A single pending notification afterwards, the reminder, shows that old entries are removed and
  // that a denied status does not stop scheduling.
  data.Write("Notifications.json", R"({"authorizationStatus": "Denied", "scheduled": [
      {"identifier": "left-over", "title": "Old", "body": "old", "intervalSeconds": 600, "repeats": true,
       "scheduledAt": 1000}]})");
  StartRun();
  EXPECT_EQ(native::Alerts::Current(), nullptr);
  EXPECT_EQ(Count(kAccessFinished), 0);
  EXPECT_EQ(Count(kScheduled), 1);
  std::vector<native::Notification> held = native::Notifications::Pending();
  ASSERT_EQ(held.size(), 1u);
  ExpectTheReminder(held[0]);
  EXPECT_TRUE(Lines(engine::LogLevel::Warning).empty());
}

TEST_F(NotificationManagerTest, DeclinedPermissionLogsTheStatusAndSchedulesNothingMore) {
  StartRun();
  // The reminder scheduled at the start stays pending: declining neither withdraws it nor adds a
  // second one.
  native::Alerts::Press(native::AlertButton::Cancel);
  Frames(2);
  EXPECT_TRUE(engine::Log::Contains("Ludora: Notification access status: Denied"));
  EXPECT_EQ(Count(kScheduled), 1);
  EXPECT_EQ(native::Notifications::Pending().size(), 1u);
}

TEST_F(NotificationManagerTest, ASecondManagerIsDestroyedAtCreation) {
  // The second manager has its own time and message, so ExpectTheReminder would fail on both
  // interval and text if its request replaced the first one's.
  WriteScene("Twice", R"({ "objects": [
      { "template": "Menus/NotificationManager" },
      { "name": "SecondManager", "components": [ { "type": "LUD_NotificationManager", "TimeValue": 1,
                                                  "Messages": [ "second" ] } ],
        "children": [ { "name": "Child" } ] } ] })");
  StartRun("Twice");
  // The whole object has to go, not just the component on it.
  EXPECT_EQ(world->FindObjectByName("SecondManager"), nullptr);
  EXPECT_EQ(world->FindObjectsOfType<LUD_NotificationManager>(true).size(), 1u);
  EXPECT_EQ(Count(kScheduled), 1);
  ASSERT_EQ(native::Notifications::Pending().size(), 1u);
  ExpectTheReminder(native::Notifications::Pending()[0]);

  // A later scene bringing its own copy changes nothing either.
  world->LoadScene("Start");
  // The log still holds the first scene's lines, so a count that stays at 1 means the new copy
  // scheduled nothing.
  Frames(3);
  EXPECT_EQ(world->FindObjectsOfType<LUD_NotificationManager>(true).size(), 1u);
  EXPECT_EQ(Count(kScheduled), 1);
}

TEST_F(NotificationManagerTest, ADamagedFileIsKeptAsideAndTheRunStartsAsAFirstOne) {
  // The text breaks off inside a key, after a complete Authorized entry. That status must not be
  // used from a file that does not parse, so the alert has to come up again.
  data.Write("Notifications.json", "{\"authorizationStatus\": \"Authorized\", \"sched");
  StartRun();
  EXPECT_EQ(Lines(engine::LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(data.file("Notifications.json.bak")));
  ASSERT_NE(native::Alerts::Current(), nullptr);  // not determined any more: asked again
  EXPECT_EQ(native::Notifications::Pending().size(), 1u);
}

TEST_F(NotificationManagerTest, EmptyMessagesScheduleNothingAndSayWhy) {
  WriteScene("Empty", R"({ "objects": [ { "name": "Manager", "components": [
      { "type": "LUD_NotificationManager", "TimeValue": 24, "Messages": [] } ] } ] })");
  // Permission is already granted here, so no question is open and the empty list is what keeps
  // the reminder from being scheduled.
  data.Write("Notifications.json", R"({"authorizationStatus": "Authorized", "scheduled": []})");
  StartRun("Empty");
  EXPECT_TRUE(native::Notifications::Pending().empty());
  EXPECT_EQ(Count(kScheduled), 0);
  std::vector<std::string> warnings = Lines(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Messages is empty"), std::string::npos);
}

// The first start's question waits for the splash screen to be over; the reminder itself
// is handed over at once.
TEST_F(NotificationManagerTest, TheQuestionWaitsUntilTheSplashScreenIsOver) {
  WriteScene("SplashScreen", R"({ "objects": [ { "template": "Menus/NotificationManager" } ] })");
  StartRun("SplashScreen");
  EXPECT_EQ(native::Alerts::Current(), nullptr);
  EXPECT_EQ(native::Notifications::Pending().size(), 1u);
  Frames(30);
  EXPECT_EQ(native::Alerts::Current(), nullptr);
  world->LoadScene("Menu");
  Frames(2);
  ASSERT_NE(native::Alerts::Current(), nullptr);
  EXPECT_EQ(native::Alerts::Current()->title, "Stay in the game");
}

// The settings' switch: off cancels the reminder and keeps later starts quiet (no
// question, nothing scheduled); on schedules it again as a start does. Kept in the
// preferences across runs.
TEST_F(NotificationManagerTest, TheRemindersSwitchCancelsAndSchedulesAndIsKept) {
  WriteScene("Settings", R"({ "objects": [ { "template": "Menus/NotificationManager" },
                                            { "name": "Canvas", "components": [{"type": "Canvas"}],
                                              "children": [{ "template": "UI/SettingsPanel" }] } ] })");
  StartRun("Settings");
  ASSERT_TRUE(native::Alerts::Press(native::AlertButton::Cancel));  // "Not now": denied
  Frames(2);
  ASSERT_EQ(native::Notifications::Pending().size(), 1u);
  engine::GameObject* sw = world->FindObjectByName("Switch");
  ASSERT_NE(sw, nullptr);
  auto state = [&] { return sw->Find("State")->GetComponent<ui::Text>()->text; };
  EXPECT_EQ(state(), "ON");

  sw->GetComponent<ui::Button>()->Press();
  EXPECT_EQ(state(), "OFF");
  EXPECT_TRUE(native::Notifications::Pending().empty());
  EXPECT_EQ(engine::Preferences::GetInt("RemindersOn", 1), 0);

  StartRun("Settings");  // a later start: nothing asked, nothing scheduled
  EXPECT_EQ(native::Alerts::Current(), nullptr);
  EXPECT_TRUE(native::Notifications::Pending().empty());
  sw = world->FindObjectByName("Switch");
  ASSERT_NE(sw, nullptr);
  EXPECT_EQ(state(), "OFF");

  sw->GetComponent<ui::Button>()->Press();
  Frames(3);
  EXPECT_EQ(state(), "ON");
  std::vector<native::Notification> held = native::Notifications::Pending();
  ASSERT_EQ(held.size(), 1u);
  ExpectTheReminder(held[0]);
  EXPECT_EQ(native::Alerts::Current(), nullptr);  // the earlier answer stands: no question again

  // Off and on and off again before the kit has answered: the late answer schedules nothing.
  sw->GetComponent<ui::Button>()->Press();
  sw->GetComponent<ui::Button>()->Press();
  sw->GetComponent<ui::Button>()->Press();
  Frames(3);
  EXPECT_EQ(state(), "OFF");
  EXPECT_TRUE(native::Notifications::Pending().empty());
}

}  // namespace
