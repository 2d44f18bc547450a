// Local notifications as the system holds them: scheduling, the permission answer,
// Notifications.json across runs and what happens to a damaged one.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/WorldFixture.h"
#include "input/VirtualInput.h"
#include "native/Alerts.h"
#include "native/Notifications.h"

using native::AuthorizationStatus;
using native::Notification;
using native::Notifications;

namespace {

// Wall-clock seconds since the epoch, the scale on which scheduledAt is compared below. The
// fraction is kept, so a caller has to allow for rounding.
double Now() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Builds a notification that is accepted as it stands: it repeats, and its 3600 seconds are well
// above the 60 a repeating one needs. A test changes one argument, so a refusal can be put down to
// that argument.
Notification Reminder(std::string id = "reminder", std::string body = "Come back", double interval = 3600) {
  Notification n;
  n.identifier = std::move(id);
  n.title = "Game";
  n.body = std::move(body);
  n.intervalSeconds = interval;
  n.repeats = true;
  return n;
}

// Answers from Notifications arrive on a later frame, not inside the call, so the helpers here
// make the call, check that nothing has come yet, run one Frame() and then look at the answer.
class NotificationsTest : public testing_support::WorldTest {
 protected:
  std::string FilePath() const { return data.file("Notifications.json"); }
  // Opened in binary mode so that no line ending is translated, as backups are compared byte for
  // byte. A file that cannot be opened reads as an empty string, which differs from the damaged
  // texts used below.
  std::string ReadFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Schedules and returns the error the kit reported a frame later.
  std::string ScheduleAndWait(const Notification& n) {
    // A list rather than one string, so that a second answer is noticed as well as a missing one.
    std::vector<std::string> errors;
    Notifications::Schedule(n, [&](const std::string& e) { errors.push_back(e); });
    EXPECT_TRUE(errors.empty()) << "answered inside the call";
    Frame();
    EXPECT_EQ(errors.size(), 1u);
    return errors.empty() ? "no answer" : errors.front();
  }
  // The result starts as NotDetermined, which is also a real answer. The answer count is what
  // tells the two apart.
  AuthorizationStatus SettingsNow() {
    AuthorizationStatus seen = AuthorizationStatus::NotDetermined;
    int answers = 0;
    Notifications::GetNotificationSettings([&](const native::NotificationSettings& s) {
      seen = s.authorizationStatus;
      ++answers;
    });
    EXPECT_EQ(answers, 0);
    Frame();
    EXPECT_EQ(answers, 1);
    return seen;
  }
};

// Three schedules under two identifiers must leave two entries. The interval of "other" is 7200
// and the body of the second "reminder" differs from the first, so a mix-up between entries would
// show.
TEST_F(NotificationsTest, AScheduleReplacesTheSameIdentifierAndOutlivesTheRun) {
  const double before = Now();
  EXPECT_EQ(ScheduleAndWait(Reminder("reminder", "first")), "");
  EXPECT_EQ(ScheduleAndWait(Reminder("other", "kept", 7200)), "");
  EXPECT_EQ(ScheduleAndWait(Reminder("reminder", "second")), "");
  const double after = Now();

  MakeWorld();  // a later run
  std::vector<Notification> held = Notifications::Pending();
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[0].identifier, "other");
  EXPECT_EQ(held[1].identifier, "reminder");
  EXPECT_EQ(held[1].body, "second");
  EXPECT_EQ(held[1].title, "Game");
  EXPECT_EQ(held[1].intervalSeconds, 3600);
  EXPECT_TRUE(held[1].repeats);
  // The bounds leave room for a time stored in whole seconds. With before at 100.7 and after at
  // 100.9, a stored 100 passes, and so does 101; a time from an earlier or much later moment does
  // not.
  EXPECT_GE(held[1].scheduledAt, std::floor(before));
  EXPECT_LE(held[1].scheduledAt, after + 1);

  // Checked twice, in this run and after MakeWorld(), because clearing the list in memory alone
  // would let the entries return from the file.
  Notifications::RemoveAllPendingNotifications();
  EXPECT_TRUE(Notifications::Pending().empty());
  MakeWorld();
  EXPECT_TRUE(Notifications::Pending().empty());
  EXPECT_TRUE(Lines(engine::LogLevel::Warning).empty());
}

struct RefusedCase {
  const char* name;
  Notification n;
  std::string error;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of its
// type. Failures then show the case name instead of the raw contents of the struct.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedScheduleTest : public NotificationsTest, public ::testing::WithParamInterface<RefusedCase> {};

// An entry is scheduled first and must survive the refusal. Except for the empty identifier, the
// cases reuse "reminder", so removing the old entry before checking the new one would fail here.
// The bodies "held" and "refused" tell which one remains.
TEST_P(RefusedScheduleTest, IsReportedAndLeavesWhatWasScheduled) {
  ASSERT_EQ(ScheduleAndWait(Reminder("reminder", "held")), "");
  Notification n = GetParam().n;
  EXPECT_EQ(ScheduleAndWait(n), GetParam().error);
  ASSERT_EQ(Notifications::Pending().size(), 1u);
  EXPECT_EQ(Notifications::Pending()[0].body, "held");
}

// Not repeating, so the intervals passed here meet the rule for positive numbers and not the
// 60-second minimum for repeating ones.
Notification Once(double interval) {
  Notification n = Reminder("reminder", "refused", interval);
  n.repeats = false;
  return n;
}

// NaN compares false with every number, so a check written as interval <= 0 would let it through;
// the test needs one that demands interval > 0. The repeating case uses 59, one second below the
// accepted minimum.
INSTANTIATE_TEST_SUITE_P(
    Errors, RefusedScheduleTest,
    ::testing::Values(RefusedCase{"EmptyIdentifier", Reminder("", "refused"), "the notification has no identifier"},
                      RefusedCase{"ZeroInterval", Once(0), "the time interval must be a positive number of seconds"},
                      RefusedCase{"NegativeInterval", Once(-5), "the time interval must be a positive number of seconds"},
                      RefusedCase{"NotANumber", Once(std::nan("")), "the time interval must be a positive number of seconds"},
                      RefusedCase{"RepeatingTooOften", Reminder("reminder", "refused", 59),
                                  "a repeating time interval must be at least 60 seconds"}),
    [](const auto& info) { return std::string(info.param.name); });

struct AnswerCase {
  const char* name;
  // Pressed only when backKey is false; in the back-key case the Escape key answers the prompt
  // instead.
  native::AlertButton button;
  bool backKey;
  AuthorizationStatus status;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class PermissionTest : public NotificationsTest, public ::testing::WithParamInterface<AnswerCase> {};

// Two requests share one prompt and each gets its own answer. The test then starts a new run and
// asks again, which must give the stored answer without a prompt.
TEST_P(PermissionTest, TheExplanationsAnswerIsKeptAndNeverAskedAgain) {
  EXPECT_EQ(SettingsNow(), AuthorizationStatus::NotDetermined);
  std::vector<std::pair<AuthorizationStatus, std::string>> answers;
  auto record = [&](AuthorizationStatus s, const std::string& e) { answers.push_back({s, e}); };
  const unsigned all = native::Badge | native::Sound | native::Alert | native::ProvidesAppNotificationSettings;
  Notifications::RequestAuthorization(all, true, record);
  Notifications::RequestAuthorization(native::Alert, true, record);  // while asking: the same prompt answers it
  Frame();
  ASSERT_NE(native::Alerts::Current(), nullptr);
  EXPECT_EQ(native::Alerts::Current()->title, "Stay in the game");
  EXPECT_EQ(native::Alerts::Current()->actionText, "Allow");
  EXPECT_EQ(native::Alerts::Current()->cancelText, "Not now");
  // The second request must not queue a prompt of its own behind the one on screen.
  EXPECT_EQ(native::Alerts::Waiting(), 0u);
  EXPECT_TRUE(answers.empty());

  // Both branches leave the prompt answered but the callbacks not yet called. The key needs a
  // frame to be noticed, and even that frame must not deliver the answer; the Frame() after the
  // check does.
  if (GetParam().backKey) {
    input::VirtualInput::KeyDown("Escape");
    Frame();
    input::VirtualInput::KeyUp("Escape");
  } else {
    native::Alerts::Press(GetParam().button);
  }
  EXPECT_TRUE(answers.empty());  // on a later frame, never inside the tap
  Frame();
  using Answer = std::pair<AuthorizationStatus, std::string>;
  EXPECT_EQ(answers, (std::vector<Answer>{{GetParam().status, ""}, {GetParam().status, ""}}));

  MakeWorld();  // a later run: the answer stands, nobody is asked
  EXPECT_EQ(SettingsNow(), GetParam().status);
  // The recorder appends to the same list in both runs, so the two earlier answers have to go
  // before the single new one is compared.
  answers.clear();
  Notifications::RequestAuthorization(all, true, record);
  Frame();
  EXPECT_EQ(native::Alerts::Current(), nullptr);
  EXPECT_EQ(answers, (std::vector<Answer>{{GetParam().status, ""}}));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PermissionTest,
    ::testing::Values(AnswerCase{"Allow", native::AlertButton::Action, false, AuthorizationStatus::Authorized},
                      AnswerCase{"NotNow", native::AlertButton::Cancel, false, AuthorizationStatus::Denied},
                      AnswerCase{"BackKey", native::AlertButton::Cancel, true, AuthorizationStatus::Denied}),
    [](const auto& info) { return std::string(info.param.name); });

struct DamagedCase {
  const char* name;
  // A std::string and not a C string, because one case contains zero bytes that would end a C
  // string early.
  std::string text;
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedFileTest : public NotificationsTest, public ::testing::WithParamInterface<DamagedCase> {};

// The status is checked along with the list: several damaged files carry a readable "Authorized"
// or "Denied", and none of it may be taken over. One bad part discards the whole file.
TEST_P(DamagedFileTest, IsKeptAsideWithAWarningAndTheRunStartsEmpty) {
  const std::string& text = GetParam().text;
  data.Write("Notifications.json", text);
  MakeWorld();
  // Cleared after the world is made, so the one warning expected below has to come from the calls
  // that follow. Two queries with a single warning also show that the damage is reported once.
  engine::Log::ClearCaptured();

  EXPECT_TRUE(Notifications::Pending().empty());
  EXPECT_EQ(SettingsNow(), AuthorizationStatus::NotDetermined);
  std::vector<std::string> warnings = Lines(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("is damaged"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("Notifications.json.bak"), std::string::npos) << warnings[0];
  EXPECT_EQ(ReadFile(FilePath() + ".bak"), text);  // byte for byte

  // The run goes on: a new schedule is stored and read back by the next run.
  EXPECT_EQ(ScheduleAndWait(Reminder()), "");
  MakeWorld();
  EXPECT_EQ(Notifications::Pending().size(), 1u);
  EXPECT_EQ(ReadFile(FilePath() + ".bak"), text);
}

// Wraps the fields of one scheduled entry in an otherwise good file, so the entry is the only
// thing wrong with it.
std::string Entry(const std::string& fields) {
  return R"({"authorizationStatus": "Authorized", "scheduled": [{)" + fields + "}]}";
}

// The binary text is given its length of 10, since its last two bytes are zeros. The nested case
// opens 100000 arrays, enough to exhaust the stack of a parser that recurses without a limit. The
// oversized one is well-formed JSON with more than 1126400 characters of padding, so it is not its
// syntax that condemns it.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamagedCase{"NotJson", "{\"authorizationStatus\": \"Authorized\", \"sched"},
        DamagedCase{"Binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
        DamagedCase{"NotAnObject", "[1, 2, 3]"},
        DamagedCase{"UnknownStatus", R"({"authorizationStatus": "Maybe", "scheduled": []})"},
        DamagedCase{"WrongType", R"({"authorizationStatus": "Denied", "scheduled": {"identifier": "x"}})"},
        DamagedCase{"EmptyIdentifier", Entry(R"("identifier": "", "intervalSeconds": 3600, "scheduledAt": 1)")},
        DamagedCase{"NoInterval", Entry(R"("identifier": "a", "scheduledAt": 1)")},
        DamagedCase{"NegativeTime", Entry(R"("identifier": "a", "intervalSeconds": 60, "scheduledAt": -1)")},
        DamagedCase{"NestedDeep", std::string(100000, '[') + std::string(100000, ']')},
        DamagedCase{"Oversized", R"({"authorizationStatus": "Authorized", "scheduled": [], "pad": ")" +
                                     std::string(1100 * 1024, 'x') + "\"}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotificationsTest, AFileOfTheSameIdentifierTwiceIsDamagedAndAMissingFileIsAFirstStart) {
  EXPECT_TRUE(Notifications::Pending().empty());
  EXPECT_FALSE(std::filesystem::exists(FilePath()));  // nothing written by reading
  EXPECT_TRUE(Lines(engine::LogLevel::Warning).empty());

  // Each entry would be acceptable alone, with intervals of 60 and 90. Only the repeated
  // identifier is wrong, and neither entry is kept.
  const std::string twice = R"({"authorizationStatus": "Denied", "scheduled": [
      {"identifier": "a", "intervalSeconds": 60, "scheduledAt": 5},
      {"identifier": "a", "intervalSeconds": 90, "scheduledAt": 6}]})";
  data.Write("Notifications.json", twice);
  MakeWorld();
  EXPECT_TRUE(Notifications::Pending().empty());
  EXPECT_EQ(ReadFile(FilePath() + ".bak"), twice);
  EXPECT_EQ(Lines(engine::LogLevel::Warning).size(), 1u);
}

}  // namespace
