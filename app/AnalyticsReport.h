// `trooper --analytics-report`: a summary of the analytics journal in the data folder —
// the progressions (levels and scenes) started, won and failed, and the advertisements
// shown and clicked per kind, the full-screen ones per placement — with the lines that could not be read reported and skipped.
#pragma once

#include <map>
#include <string>

#include "analytics/Journal.h"

namespace app {

struct AnalyticsSummary {
  struct Progress {
    long long started = 0, won = 0, failed = 0;
  };
  struct Ads {
    long long shown = 0, clicked = 0;
  };
  // By the progression's texts ("3", "GamePlay", "GamePlay / 3").
  std::map<std::string, Progress> progressions;
  // By category and SDK name ("banner (tolvaradicon)").
  std::map<std::string, Ads> ads;
  // Full-screen advertisements shown, by placement ("LevelFailed") and then by kind
  // ("interstitial", "rewardedvideo").
  std::map<std::string, std::map<std::string, long long>> fullScreenByPlacement;
  long long sessions = 0;
};

AnalyticsSummary Summarise(const analytics::JournalContents& journal);
// The printed report for the journal read from `folder`.
std::string FormatAnalyticsReport(const analytics::JournalContents& journal, const std::string& folder);
// Reads the journal of `dataDir` (the default data folder when empty) and prints the report.
int RunAnalyticsReport(const std::string& dataDir);

}  // namespace app
