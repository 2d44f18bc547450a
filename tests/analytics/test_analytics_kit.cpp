// The analytics kit: starting with its keys, batches written by real time, the journal's
// rollover and its reader's handling of damaged lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "analytics/Analytics.h"
#include "analytics/Journal.h"
#include "analytics/Settings.h"
#include "engine/Log.h"
#include "engine/WorldFixture.h"

using analytics::AdAction;
using analytics::AdType;
using analytics::Analytics;
using analytics::Event;
using analytics::ProgressionStatus;

namespace {

// Distinctive texts on purpose: TheKeysAreNeverLoggedNorWritten searches the journal and the log
// for them, and a common word could turn up there for another reason.
constexpr const char* kGameKey = "game-key-5c1e";
constexpr const char* kSecretKey = "secret-key-9f3b";

class AnalyticsKitTest : public testing_support::WorldTest {
 protected:
  // Sets both keys of slot 0 first, because Initialize refuses to start without them. A failed
  // ASSERT_TRUE leaves just this helper, so the test body that called it still runs on.
  void StartKit() {
    analytics::Settings& s = analytics::Settings::Load();
    s.UpdateGameKey(0, kGameKey);
    s.UpdateSecretKey(0, kSecretKey);
    Analytics::Initialize(0);
    ASSERT_TRUE(Analytics::IsInitialized());
  }
  std::string Journal() const { return Read(data.file(analytics::kJournalName)); }
  std::string OlderJournal() const { return Read(data.file(analytics::kOlderJournalName)); }
  // A file that does not exist reads as "", the same as an empty one, so a test may ask for the
  // journal before the first write. Binary mode keeps the bytes as they are on disk, which the
  // exact comparison in the rollover test needs.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Counts newline characters, so a last line without its newline is not counted.
  static size_t LineCount(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }
};

TEST_F(AnalyticsKitTest, BatchesReachTheJournalTwoSecondsOfRealTimeAfterTheirFirstEvent) {
  StartKit();
  engine::Time::SetTimeScale(0.001f);  // a paused game: the batch still goes on real time
  Analytics::AddProgressionEvent(ProgressionStatus::Start, "GamePlay", "3");
  RunFor(1.9);
  EXPECT_EQ(Journal(), "");
  EXPECT_EQ(Analytics::Pending(), 2u);  // the session line and the event
  RunFor(0.15);
  Analytics::AwaitJournalWriter();
  EXPECT_EQ(LineCount(Journal()), 2u);
  EXPECT_EQ(Analytics::Pending(), 0u);

  // The next batch starts with its own first event, not at the last write.
  RunFor(5);
  Analytics::AddProgressionEvent(ProgressionStatus::Complete, "3");
  RunFor(1.5);
  EXPECT_EQ(LineCount(Journal()), 2u);
  RunFor(0.6);
  Analytics::AwaitJournalWriter();
  EXPECT_EQ(LineCount(Journal()), 3u);

  // The world's end (the game's) writes what waits.
  Analytics::AddAdEvent(AdAction::Clicked, AdType::Banner, "tolvaradicon", "Sky Racer");
  MakeWorld();
  analytics::JournalContents read = analytics::ReadJournal(data.path());
  ASSERT_EQ(read.events.size(), 4u);
  EXPECT_TRUE(read.problems.empty());
  EXPECT_EQ(read.events[0].kind, Event::Kind::SessionStart);
  EXPECT_EQ(read.events[1].progression, (std::vector<std::string>{"GamePlay", "3"}));
  EXPECT_EQ(read.events[2].status, ProgressionStatus::Complete);
  EXPECT_EQ(read.events[3].sdkName, "tolvaradicon");
  EXPECT_EQ(read.events[3].placement, "Sky Racer");
  EXPECT_EQ(read.events[3].action, AdAction::Clicked);
}

// The frame that hands a batch over does not touch the journal: its writer thread appends,
// batches in the order they were made, and Flush waits for all of them.
TEST_F(AnalyticsKitTest, FramesHandBatchesToTheWriterThreadWhichAppendsThemInOrder) {
  data.Write(analytics::kJournalName, "");
  StartKit();
  Analytics::HoldJournalWriter(true);
  for (const char* level : {"1", "2", "3"}) {
    Analytics::AddProgressionEvent(ProgressionStatus::Start, level);
    RunFor(2.1);
  }
  EXPECT_EQ(Analytics::Pending(), 0u);
  EXPECT_EQ(Journal(), "");  // three batches handed over, none written by a frame
  Analytics::HoldJournalWriter(false);
  Analytics::AddProgressionEvent(ProgressionStatus::Complete, "3");
  Analytics::Flush();
  const analytics::JournalContents read = analytics::ReadJournal(data.path());
  ASSERT_EQ(read.events.size(), 5u);
  EXPECT_EQ(read.events[0].kind, Event::Kind::SessionStart);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(read.events[i].progression, std::vector<std::string>{std::to_string(i)});
  EXPECT_EQ(read.events[4].status, ProgressionStatus::Complete);

  // Held again, the world's end still drains what waits.
  Analytics::HoldJournalWriter(true);
  Analytics::AddProgressionEvent(ProgressionStatus::Fail, "4");
  RunFor(2.1);
  MakeWorld();
  EXPECT_EQ(analytics::ReadJournal(data.path()).events.size(), 6u);
}

TEST_F(AnalyticsKitTest, TheKeysAreNeverLoggedNorWritten) {
  StartKit();
  Analytics::AddAdEvent(AdAction::Show, AdType::Interstitial, "tolvaradinterstitial", "Sky Racer");
  Analytics::Flush();
  const std::string journal = Journal();
  // Makes sure something was written: the searches below would also pass on an empty journal.
  EXPECT_EQ(LineCount(journal), 2u);
  EXPECT_EQ(journal.find(kSecretKey), std::string::npos);
  EXPECT_EQ(journal.find(kGameKey), std::string::npos);
  for (const auto& l : engine::Log::Captured()) {
    EXPECT_EQ(l.text.find(kSecretKey), std::string::npos) << l.text;
    EXPECT_EQ(l.text.find(kGameKey), std::string::npos) << l.text;
  }
}

// One way of failing to start. The keys go into slot 0 in each case, while slot is the one
// Initialize is asked for, so a case can have good keys in the wrong place. The name becomes part
// of the test's name, so it must be unique and hold no spaces or punctuation.
struct MissingKey {
  const char* name;
  const char* gameKey;
  const char* secretKey;
  int slot;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of MissingKey;
// without it a failure would show the struct as raw bytes.
void PrintTo(const MissingKey& m, std::ostream* os) { *os << m.name; }

class AnalyticsStartTest : public AnalyticsKitTest, public testing::WithParamInterface<MissingKey> {};

// As a real kit does: no start without both keys of the slot, and nothing recorded before.
TEST_P(AnalyticsStartTest, WithoutBothKeysOfItsSlotTheKitDoesNotStart) {
  const MissingKey& m = GetParam();
  analytics::Settings::Load().UpdateGameKey(0, m.gameKey);
  analytics::Settings::Load().UpdateSecretKey(0, m.secretKey);
  Analytics::Initialize(m.slot);
  EXPECT_FALSE(Analytics::IsInitialized());
  // Two events, so that the count of warnings below can tell one report for the dropped events
  // from one report per event.
  Analytics::AddProgressionEvent(ProgressionStatus::Start, "1");
  Analytics::AddProgressionEvent(ProgressionStatus::Fail, "1");
  EXPECT_TRUE(Analytics::Recorded().empty());
  // Ending the world is the last moment at which waiting events are written, so the missing file
  // is checked after it.
  MakeWorld();
  EXPECT_FALSE(std::filesystem::exists(data.file(analytics::kJournalName)));
  EXPECT_EQ(Lines(engine::LogLevel::Warning).size(), 2u);  // why it did not start; events dropped, once
  EXPECT_TRUE(Errors().empty());
}

// The first two cases lack one key of slot 0. The last two have both keys there but start from
// slot 1, which was left empty, and slot 2, which is past the two slots there are.
INSTANTIATE_TEST_SUITE_P(Keys, AnalyticsStartTest,
                         testing::Values(MissingKey{"NoGameKey", "", "secret", 0},
                                         MissingKey{"NoSecretKey", "game", "", 0},
                                         MissingKey{"SlotKeysEmpty", "game", "secret", 1},
                                         MissingKey{"NoSuchSlot", "game", "secret", 2}),
                         [](const testing::TestParamInfo<MissingKey>& info) { return std::string(info.param.name); });

TEST_F(AnalyticsKitTest, SettingsResourceFillsTheSlots) {
  // The lists have the wrong lengths on purpose: three game keys are cut to the two slots, and the
  // one secret key is padded with an empty text for the second.
  WriteResource(analytics::Settings::ResourcePath, R"({"gameKey": ["g0", "g1", "extra"], "secretKey": ["s0"]})");
  const analytics::Settings& s = analytics::Settings::Load();
  EXPECT_EQ(s.gameKey, (std::vector<std::string>{"g0", "g1"}));
  EXPECT_EQ(s.secretKey, (std::vector<std::string>{"s0", ""}));
  Analytics::Initialize(1);  // the second slot has no secret key
  EXPECT_FALSE(Analytics::IsInitialized());
  // A refused start leaves nothing behind that would block a later one with a good slot.
  Analytics::Initialize(0);
  EXPECT_TRUE(Analytics::IsInitialized());
}

// A journal past 5 MiB goes to the one older file whole; a third file is never made.
TEST_F(AnalyticsKitTest, AFullJournalRollsOverToOneOlderFile) {
  Event e;
  e.progression = {"7"};
  const std::string line = analytics::EncodeLine(e);
  // Filled with whole lines until one more would pass the rollover size less 10 bytes. That leaves
  // room for less than one such line and 10 bytes, so the session line and the event written below
  // no longer fit.
  std::string old;
  while (old.size() + line.size() <= analytics::kJournalRollover - 10) old += line;
  data.Write(analytics::kOlderJournalName, "the oldest file, replaced\n");
  data.Write(analytics::kJournalName, old);

  StartKit();
  Analytics::AddProgressionEvent(ProgressionStatus::Start, "8");
  Analytics::Flush();
  // The full journal moves over unchanged and takes the place of the earlier older file. The new
  // batch is not split: both of its lines start the fresh journal.
  EXPECT_EQ(OlderJournal(), old);
  EXPECT_EQ(LineCount(Journal()), 2u);
  int files = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(data.path())) ++files;
  EXPECT_EQ(files, 2);

  const analytics::JournalContents read = analytics::ReadJournal(data.path());
  // The reader joins both files, the older one first, which is why the event just written comes
  // last.
  EXPECT_EQ(read.events.size(), LineCount(old) + 2);
  EXPECT_EQ(read.events.back().progression, std::vector<std::string>{"8"});
  EXPECT_TRUE(read.problems.empty());
}

// A crash in the middle of a write leaves a torn last line: the reader skips it, and the
// next run's lines start on a line of their own.
TEST_F(AnalyticsKitTest, ATornLastLineIsSkippedAndSpoilsNothingAfterIt) {
  Event e;
  e.progression = {"1"};
  const std::string whole = analytics::EncodeLine(e) + analytics::EncodeLine(e);
  data.Write(analytics::kJournalName, whole + R"({"ts":17,"event":"progre)");
  analytics::JournalContents before = analytics::ReadJournal(data.path());
  EXPECT_EQ(before.events.size(), 2u);
  // A last line without a newline counts as torn and is not listed as a problem, since a crash
  // explains it.
  EXPECT_EQ(before.tornLines, 1u);
  EXPECT_TRUE(before.problems.empty());

  StartKit();
  Analytics::AddProgressionEvent(ProgressionStatus::Complete, "1");
  Analytics::Flush();
  analytics::JournalContents after = analytics::ReadJournal(data.path());
  ASSERT_EQ(after.events.size(), 4u);
  EXPECT_EQ(after.events[3].status, ProgressionStatus::Complete);
  // The fragment now has lines after it, so it is no longer a torn end but an ordinary bad line,
  // reported by its number. The four events are the two from before, the new session line and the
  // new event.
  EXPECT_EQ(after.tornLines, 0u);
  EXPECT_EQ(after.problems, std::vector<std::string>{"Analytics.jsonl line 3: not JSON"});
}

// The line is given without its newline, which the test adds. The reason must match the reader's
// wording exactly.
struct BadLine {
  const char* name;
  std::string line;
  const char* why;
};
void PrintTo(const BadLine& b, std::ostream* os) { *os << b.name; }

class JournalLineTest : public testing::TestWithParam<BadLine> {};

TEST_P(JournalLineTest, ABadLineIsReportedWithItsNumberAndTheOthersAreKept) {
  Event good;
  good.progression = {"2"};
  // The bad line sits between two good ones, so the test sees both that the number is 2 and that
  // reading goes on after it. Its newline keeps it from being taken for a torn last line.
  const std::string text = analytics::EncodeLine(good) + GetParam().line + "\n" + analytics::EncodeLine(good);
  analytics::JournalContents read;
  analytics::ReadJournalText(text, "J", read);
  EXPECT_EQ(read.events.size(), 2u);
  EXPECT_EQ(read.badLines, 1u);
  EXPECT_EQ(read.problems, std::vector<std::string>{std::string("J line 2: ") + GetParam().why});
}

// Some lines break more than one rule, which fixes the order of the checks. The nested list is not
// a list of texts either, yet its depth is what gets reported; the overlong line is nothing but
// spaces, one byte over the limit, and is refused for its length before it is parsed.
INSTANTIATE_TEST_SUITE_P(
    Lines, JournalLineTest,
    testing::Values(BadLine{"NotJson", "ts=1 event=progression", "not JSON"},
                    BadLine{"NotAnObject", "[1,2]", "not a JSON object"},
                    BadLine{"NoTimestamp", R"({"event":"session_start"})", "\"ts\" is not a whole number"},
                    BadLine{"UnknownEvent", R"({"ts":1,"event":"purchase"})", "unknown event"},
                    BadLine{"UnknownStatus", R"({"ts":1,"event":"progression","status":"won","progression":["1"]})",
                            "unknown progression status"},
                    BadLine{"ThreeTexts", R"({"ts":1,"event":"progression","status":"start","progression":["a","b","c"]})",
                            "\"progression\" is not a list of one or two texts"},
                    BadLine{"UnknownAdType",
                            R"({"ts":1,"event":"ad","action":"show","type":"popup","sdk":"s","placement":"p"})",
                            "unknown advertisement type"},
                    BadLine{"PlacementNotText",
                            R"({"ts":1,"event":"ad","action":"show","type":"video","sdk":"s","placement":3})",
                            "\"placement\" is not a text"},
                    BadLine{"TooDeep", R"({"ts":1,"event":"progression","status":"start","progression":[["1"]]})",
                            "nested too deeply"},
                    BadLine{"TooLong", std::string(analytics::kJournalLineLimit + 1, ' '),
                            "longer than 65536 bytes"}),
    [](const testing::TestParamInfo<BadLine>& info) { return std::string(info.param.name); });

// Names from servers may hold bytes that are not UTF-8: the line is still written and read.
TEST(JournalEncoding, TextsThatAreNotUtf8AreReplacedNotRefused) {
  Event e;
  e.kind = Event::Kind::Ad;
  e.placement = "Sky\xff Racer";
  // EncodeLine ends its line with a newline, while DecodeLine takes the line without one.
  std::string line = analytics::EncodeLine(e);
  line.pop_back();
  Event back;
  std::string why;
  ASSERT_TRUE(analytics::DecodeLine(line, back, why)) << why;
  // The three bytes are U+FFFD, the replacement character, in UTF-8: the single bad byte becomes
  // these three and the text around it is kept.
  EXPECT_EQ(back.placement, "Sky\xEF\xBF\xBD Racer");
}

}  // namespace

namespace {

// A journal that cannot be written loses its batches, says so once, and the game goes on;
// once it can be written again, the next batch lands.
// The writer thread never logs: its failure waits for the next frame, and is said once.
TEST_F(AnalyticsKitTest, AnUnwritableJournalIsReportedOnceAndTheGameGoesOn) {
  std::filesystem::create_directories(data.file(analytics::kJournalName));  // a folder in its place
  StartKit();
  Analytics::HoldJournalWriter(true);
  Analytics::AddProgressionEvent(ProgressionStatus::Start, "1");
  RunFor(2.1);
  Analytics::HoldJournalWriter(false);
  Analytics::AwaitJournalWriter();
  EXPECT_TRUE(Lines(engine::LogLevel::Warning).empty());  // failed on the writer thread, not said there
  RunFor(0.02);
  EXPECT_EQ(Lines(engine::LogLevel::Warning).size(), 1u);
  for (int i = 0; i < 2; ++i) {
    Analytics::AddProgressionEvent(ProgressionStatus::Start, "1");
    RunFor(2.1);
  }
  Analytics::AwaitJournalWriter();
  RunFor(0.02);
  EXPECT_EQ(Lines(engine::LogLevel::Warning).size(), 1u);
  EXPECT_EQ(Analytics::Pending(), 0u);
  EXPECT_TRUE(Errors().empty());
  std::filesystem::remove(data.file(analytics::kJournalName));
  Analytics::AddProgressionEvent(ProgressionStatus::Complete, "1");
  Analytics::Flush();
  EXPECT_EQ(LineCount(Journal()), 1u);
}

}  // namespace
