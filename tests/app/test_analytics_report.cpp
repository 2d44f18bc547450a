// `trooper --analytics-report`: the journal's summary, as a person reads it.
#include <gtest/gtest.h>

#include <string>

#include "analytics/Journal.h"
#include "app/AnalyticsReport.h"
#include "engine/WorldFixture.h"

namespace {

using analytics::AdAction;
using analytics::AdType;
using analytics::Event;
using analytics::ProgressionStatus;

// Leaves the event's kind at its default, which the report counts under levels and scenes. The
// texts together name the row, so {"GamePlay", "2"} is counted as "GamePlay / 2".
Event Progress(ProgressionStatus status, std::vector<std::string> texts) {
  Event e;
  e.status = status;
  e.progression = std::move(texts);
  return e;
}
// The default placement appears in no row of the expected placement table, though events that
// carry it are still counted by type and SDK.
Event Ad(AdAction action, AdType type, const char* sdk, const char* placement = "Sky Racer") {
  Event e;
  e.kind = Event::Kind::Ad;
  e.action = action;
  e.adType = type;
  e.sdkName = sdk;
  e.placement = placement;
  return e;
}

// Both files are summed into one report: three events in the older and fourteen in the current one
// make 17, with a session start in each. Level 1 fails in the older file and is won in the current
// one, so its single row is right only if the two are merged.
TEST(AnalyticsReport, CountsPerLevelAndPerAdvertisementKindAndListsWhatWasSkipped) {
  testing_support::TempDir dir;
  Event session;
  session.kind = Event::Kind::SessionStart;
  std::string older = analytics::EncodeLine(session) + analytics::EncodeLine(Progress(ProgressionStatus::Start, {"GamePlay"})) +
                      analytics::EncodeLine(Progress(ProgressionStatus::Fail, {"1"}));
  std::string current = analytics::EncodeLine(session);
  for (auto status : {ProgressionStatus::Start, ProgressionStatus::Complete})
    current += analytics::EncodeLine(Progress(status, {"10"}));
  current += analytics::EncodeLine(Progress(ProgressionStatus::Complete, {"1"}));
  current += analytics::EncodeLine(Progress(ProgressionStatus::Start, {"GamePlay"}));
  current += analytics::EncodeLine(Progress(ProgressionStatus::Start, {"GamePlay", "2"}));
  current += "not a line\n";
  current += analytics::EncodeLine(Ad(AdAction::Show, AdType::Banner, "tolvaradicon"));
  current += analytics::EncodeLine(Ad(AdAction::Show, AdType::Banner, "tolvaradicon"));
  current += analytics::EncodeLine(Ad(AdAction::Clicked, AdType::Banner, "tolvaradicon"));
  current += analytics::EncodeLine(Ad(AdAction::Show, AdType::OfferWall, "tolvaradnativevideo"));
  // Full-screen advertisements by placement; the promoted game's own display event is no placement.
  current += analytics::EncodeLine(Ad(AdAction::Show, AdType::Interstitial, "mediation", "LevelFailed"));
  // The same placement through a second SDK: the advertisement table keeps the two apart with 1
  // each, while the placement table adds them up to 2 for LevelFailed.
  current += analytics::EncodeLine(Ad(AdAction::Show, AdType::Interstitial, "crosspromo", "LevelFailed"));
  current += analytics::EncodeLine(Ad(AdAction::Show, AdType::Interstitial, "tolvaradinterstitial"));
  current += analytics::EncodeLine(Ad(AdAction::Show, AdType::RewardedVideo, "mediation", "PlayerSelection"));
  // Cut off inside the JSON and without a newline, like a write that stopped halfway. It has to
  // stay the last text of the file, because it is expected as a torn last line and not as a second
  // bad line.
  current += R"({"ts":1,"ev)";
  dir.Write(analytics::kOlderJournalName, older);
  dir.Write(analytics::kJournalName, current);

  // "D" is just the label for the heading; the real temporary path would make the expected text
  // differ between runs.
  const std::string report = app::FormatAnalyticsReport(analytics::ReadJournal(dir.path()), "D");
  EXPECT_EQ(report,
            "Analytics journal in D: 2 file(s), 17 event(s), 2 session(s)\n"
            "\n"
            "Levels and scenes                      started       won    failed\n"
            "  1                                          0         1         1\n"
            "  10                                         1         1         0\n"
            "  GamePlay                                   2         0         0\n"
            "  GamePlay / 2                               1         0         0\n"
            "\n"
            "Advertisements                           shown   clicked\n"
            "  banner (tolvaradicon)                      2         1\n"
            "  interstitial (crosspromo)                  1         0\n"
            "  interstitial (mediation)                   1         0\n"
            "  interstitial (tolvaradinterstitial)         1         0\n"
            "  offerwall (tolvaradnativevideo)            1         0\n"
            "  rewardedvideo (mediation)                  1         0\n"
            "\n"
            "Full-screen advertisements by placement   inters.  rewarded\n"
            "  LevelFailed                                2         0\n"
            "  PlayerSelection                            0         1\n"
            "\n"
            "Skipped: 1 bad line(s), 1 torn last line(s)\n"
            "  Analytics.jsonl line 7: not JSON\n");
}

TEST(AnalyticsReport, AJournalTooLargeToReadIsReportedAndTheOtherFileStillRead) {
  testing_support::TempDir dir;
  // One byte over the limit, so the size alone is what keeps this file from being read.
  dir.Write(analytics::kOlderJournalName, std::string(analytics::kJournalReadLimit + 1, '\n'));
  dir.Write(analytics::kJournalName, analytics::EncodeLine(Progress(ProgressionStatus::Complete, {"4"})));
  const analytics::JournalContents read = analytics::ReadJournal(dir.path());
  EXPECT_EQ(read.filesRead, 1u);
  ASSERT_EQ(read.problems.size(), 1u);
  EXPECT_NE(read.problems[0].find(analytics::kOlderJournalName), std::string::npos) << read.problems[0];
  // The level was written to the current file only, so finding it here shows that the refused
  // older file did not end the reading.
  EXPECT_EQ(app::Summarise(read).progressions.at("4").won, 1);
}

}  // namespace
