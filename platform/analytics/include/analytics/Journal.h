// The analytics journal: one JSON object per line in "Analytics.jsonl" in the persistent
// data folder. A journal that would grow past 5 MiB is renamed to "Analytics.1.jsonl"
// (replacing the older one there) and a new one begun, so at most two files are kept.
//
// A line, with its members in this order:
//   {"ts":1766598313,"event":"progression","status":"complete","progression":["3"]}
//   {"ts":1766598313,"event":"ad","action":"show","type":"banner","sdk":"...","placement":"..."}
//   {"ts":1766598313,"event":"session_start"}
//
// The reader takes the journal as outside input: each file is read up to a bound, every
// line is checked, bad lines are reported (by file and line number) and skipped, and a
// last line cut short by a crash is skipped as torn.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/Analytics.h"

namespace analytics {

inline constexpr const char* kJournalName = "Analytics.jsonl";
inline constexpr const char* kOlderJournalName = "Analytics.1.jsonl";
inline constexpr std::size_t kJournalRollover = 5 * 1024 * 1024;
// The reader's bound per file: the journal rolls over at 5 MiB plus at most one batch.
inline constexpr std::size_t kJournalReadLimit = 16 * 1024 * 1024;
// Longer lines are refused unread (an event is a few hundred bytes).
inline constexpr std::size_t kJournalLineLimit = 64 * 1024;

// The journal's line for `e`, with its line feed.
std::string EncodeLine(const Event& e);
// The event of one line (without its line feed); false with a reason in `why`.
bool DecodeLine(std::string_view line, Event& out, std::string& why);

struct JournalContents {
  std::vector<Event> events;    // older file first, each in file order
  std::vector<std::string> problems;  // at most kMaxProblems, "Analytics.jsonl line 7: not JSON"
  std::size_t badLines = 0;     // every refused line, reported or not
  std::size_t tornLines = 0;    // last lines cut short
  std::size_t filesRead = 0;
  static constexpr std::size_t kMaxProblems = 20;
};

// Reads the lines of one journal file's text; `fileLabel` names it in the problems.
void ReadJournalText(std::string_view text, const std::string& fileLabel, JournalContents& into);
// Reads both journal files in `dataFolder` (a missing file is no problem).
JournalContents ReadJournal(const std::string& dataFolder);

}  // namespace analytics
