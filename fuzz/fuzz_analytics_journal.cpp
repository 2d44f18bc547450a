// The analytics journal as `--analytics-report` reads it: an input is the journal file's
// bytes. Every line is an event, a reported bad line or the torn last line, and the report
// is made from what was read.
#include <algorithm>

#include "FuzzSupport.h"
#include "analytics/Journal.h"
#include "app/AnalyticsReport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  fuzz::Scratch::Get().ClearData();
  fuzz::Scratch::Get().Write("data/" + std::string(analytics::kJournalName), bytes);
  const analytics::JournalContents read = analytics::ReadJournal(fuzz::Scratch::Get().data());
  size_t lines = 0, start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    if (end > start) ++lines;  // empty lines are skipped without a word
    start = end + 1;
  }
  if (read.events.size() + read.badLines + read.tornLines != lines) fuzz::Scratch::Fail("a line was neither read nor reported");
  if (read.problems.size() != std::min(read.badLines, analytics::JournalContents::kMaxProblems))
    fuzz::Scratch::Fail("a bad line was not reported");
  for (const auto& e : read.events) {
    // What was read writes back to a line that reads the same.
    std::string line = analytics::EncodeLine(e);
    line.pop_back();
    analytics::Event again;
    std::string why;
    if (!analytics::DecodeLine(line, again, why)) fuzz::Scratch::Fail("an event read does not write back: " + why);
  }
  (void)app::FormatAnalyticsReport(read, "fuzz");
  return 0;
}
