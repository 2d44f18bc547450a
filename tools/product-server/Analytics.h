// The analytics the game uploads: POST /analytics/batch?ProjectId=N&BatchId=ID with the header
// "Signature" and the journal's JSON lines as the body (the handler passes them on as the
// fields "ProjectId", "BatchId", "Signature" and "Events"). A batch is stored once, with
// all its events, however often it is sent; a batch that is not whole and well-formed is
// refused with nothing stored. Summaries answer what the maker asks of them: levels started,
// won and failed per level, advertisements shown and clicked per kind and placement, sessions
// per day.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace productserver {

class Database;
using Fields = std::multimap<std::string, std::string>;

struct BatchReply {
  int status = 200;  // 400 malformed, 403 wrong signature
  std::string text;  // "OK stored N" / "OK duplicate" / the refusal
};

inline constexpr std::size_t kMaxBatchEvents = 5000;
inline constexpr std::size_t kMaxEventLine = 4096;

// One event of a batch as it is stored.
struct AnalyticsRow {
  std::string day, kind, outcome, adKind, placement, line;
  long long level = 0;
};
// Reads every line of a batch; false (and no rows) with the reason at the first bad one.
bool ParseAnalyticsBatch(std::string_view events, std::vector<AnalyticsRow>& rows, std::string& why);

BatchReply StoreAnalyticsBatch(Database& db, const Fields& fields, long long nowSeconds);

// The summaries of one project as JSON: {"Events": n, "Batches": n, "Funnel": [{"Level", "Started",
// "Won", "Failed"}...], "Ads": [{"Kind", "Placement", "Shown", "Clicked"}...], "Sessions": [{"Day",
// "Sessions"}...]}.
std::string AnalyticsSummary(Database& db, long long project);
// The same behind the project's signature, for the form post /analytics/summary.
BatchReply AnalyticsSummaryReply(Database& db, const Fields& fields);

} // namespace productserver
