/*
 * Turns an analytics journal into a printed text report. Summarise folds the events into counters
 * held in ordered maps, FormatAnalyticsReport lays those counters out as tables through Header and
 * Row, and RunAnalyticsReport reads the journal of a folder and writes the finished text to
 * standard output. The first two take the journal as an argument and read no files themselves.
 */
#include "app/AnalyticsReport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/AppConfig.h"
#include "core/Enums.h"
#include "engine/Enum.h"
#include "engine/Application.h"

namespace app {

namespace {

std::string KeyOf(const analytics::Event& e) {
  std::string key;
  // The separator goes in only once the key holds some text: "GamePlay" and "3" give "GamePlay /
  // 3", and an event without texts gives an empty key.
  for (const auto& t : e.progression) key += (key.empty() ? "" : " / ") + t;
  return key;
}

// At most nine digits count as a number, so the largest, 999999999, fits a 32-bit long and
// std::stol in LevelOrder cannot overflow.
bool IsNumber(const std::string& s) {
  return !s.empty() && s.size() < 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Levels in their numeric order first, then the scenes by name.
bool LevelOrder(const std::string& a, const std::string& b) {
  const bool na = IsNumber(a), nb = IsNumber(b);
  if (na != nb) return na;
  // "3" and "03" have the same value, so the text breaks the tie and two different keys never
  // compare as equal.
  if (na) return std::stol(a) != std::stol(b) ? std::stol(a) < std::stol(b) : a < b;
  return a < b;
}

// Control characters in a name from a damaged file would garble the terminal.
std::string Printable(const std::string& s) {
  std::string out;
  // The bytes are read as unsigned: as negative chars, those from 0x80 up in UTF-8 names would
  // fall below 0x20 and turn into question marks.
  for (unsigned char c : s) out.push_back(c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c));
  return out;
}

// Shared by Header and Row so that the columns line up; Row's two leading spaces count towards it.
constexpr size_t kNameWidth = 36;

// The placement events name one of the game's placements; the cross-promotion's own
// display events carry the promoted game's name there instead.
bool IsPlacement(const std::string& name) {
  return engine::FromName<TolvarInteractive::Shared::PlacementNames>(name).has_value();
}

bool IsFullScreen(analytics::AdType t) {
  return t == analytics::AdType::Interstitial || t == analytics::AdType::RewardedVideo;
}

std::string Header(const char* title, const std::vector<const char*>& columns) {
  char buf[64];
  std::string line = title;
  line.resize(std::max(line.size(), kNameWidth), ' ');
  for (const char* c : columns) {
    std::snprintf(buf, sizeof buf, " %9s", c);
    line += buf;
  }
  return line + "\n";
}

std::string Row(const std::string& name, const std::vector<long long>& counts) {
  char buf[64];
  std::string line = "  " + Printable(name);
  // Pads but never cuts: a longer name keeps its full text and pushes its own counts to the right.
  if (line.size() < kNameWidth) line.resize(kNameWidth, ' ');
  for (long long n : counts) {
    std::snprintf(buf, sizeof buf, " %9lld", n);
    line += buf;
  }
  return line + "\n";
}

}  // namespace

AnalyticsSummary Summarise(const analytics::JournalContents& journal) {
  using analytics::Event;
  AnalyticsSummary s;
  for (const Event& e : journal.events) {
    switch (e.kind) {
      case Event::Kind::SessionStart:
        ++s.sessions;
        break;
      case Event::Kind::Progression: {
        // The first event of a key creates its counters at zero. Any status other than Start and
        // Complete is counted as failed.
        auto& p = s.progressions[KeyOf(e)];
        (e.status == analytics::ProgressionStatus::Start      ? p.started
         : e.status == analytics::ProgressionStatus::Complete ? p.won
                                                               : p.failed)++;
        break;
      }
      case Event::Kind::Ad: {
        auto& a = s.ads[std::string(analytics::ToName(e.adType)) + " (" + e.sdkName + ")"];
        (e.action == analytics::AdAction::Show ? a.shown : a.clicked)++;
        // Banner shows and names outside the placement list still count in the ads table above,
        // but not here.
        if (e.action == analytics::AdAction::Show && IsFullScreen(e.adType) && IsPlacement(e.placement))
          ++s.fullScreenByPlacement[e.placement][analytics::ToName(e.adType)];
        break;
      }
    }
  }
  return s;
}

std::string FormatAnalyticsReport(const analytics::JournalContents& journal, const std::string& folder) {
  const AnalyticsSummary s = Summarise(journal);
  std::string out = "Analytics journal in " + folder + ": " + std::to_string(journal.filesRead) + " file(s), " +
                    std::to_string(journal.events.size()) + " event(s), " + std::to_string(s.sessions) +
                    " session(s)\n";
  std::vector<std::string> keys;
  for (const auto& [k, v] : s.progressions) keys.push_back(k);
  // The map holds its keys in text order, which puts "10" before "2"; the copy is sorted again to
  // give 2, 10 and then the scene names.
  std::sort(keys.begin(), keys.end(), LevelOrder);
  out += "\n" + Header("Levels and scenes", {"started", "won", "failed"});
  if (keys.empty()) out += "  (none)\n";
  for (const auto& k : keys) {
    const auto& p = s.progressions.at(k);
    out += Row(k, {p.started, p.won, p.failed});
  }
  out += "\n" + Header("Advertisements", {"shown", "clicked"});
  if (s.ads.empty()) out += "  (none)\n";
  for (const auto& [k, a] : s.ads) out += Row(k, {a.shown, a.clicked});
  out += "\n" + Header("Full-screen advertisements by placement", {"inters.", "rewarded"});
  if (s.fullScreenByPlacement.empty()) out += "  (none)\n";
  for (const auto& entry : s.fullScreenByPlacement) {
    const auto& kinds = entry.second;
    // A placement seen with only one kind has no entry for the other, which prints as 0. The two
    // names asked for below must match the texts of analytics::ToName, which Summarise used as
    // keys.
    auto count = [&kinds](const char* kind) {
      auto it = kinds.find(kind);
      return it == kinds.end() ? 0LL : it->second;
    };
    out += Row(entry.first, {count("interstitial"), count("rewardedvideo")});
  }
  if (journal.badLines || journal.tornLines || !journal.problems.empty()) {
    out += "\nSkipped: " + std::to_string(journal.badLines) + " bad line(s), " + std::to_string(journal.tornLines) +
           " torn last line(s)\n";
    for (const auto& p : journal.problems) out += "  " + Printable(p) + "\n";
    // The count of bad lines can be larger than the list of problems, for example 25 counted and
    // 20 listed; the reader is then told that the list is cut.
    if (journal.badLines > journal.problems.size())
      out += "  (only the first " + std::to_string(journal.problems.size()) + " are listed)\n";
  }
  return out;
}

int RunAnalyticsReport(const std::string& dataDir) {
  // The identity handed over here includes the data folder, so it comes before the default path is
  // asked for.
  ConfigurePlatform();
  const std::string folder = dataDir.empty() ? engine::Application::DefaultPersistentDataPath() : dataDir;
  const analytics::JournalContents journal = analytics::ReadJournal(folder);
  std::fputs(FormatAnalyticsReport(journal, folder).c_str(), stdout);
  return 0;
}

}  // namespace app
