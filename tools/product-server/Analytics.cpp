/*
 * Turns a posted batch of journal lines into database rows and reads them back as totals. The
 * signature, the batch id and every line are checked before a transaction opens, so a malformed
 * batch causes no write. Inside the transaction the batch row goes in first and decides whether
 * the events follow or the call ends as a duplicate. The columns that parsing splits out of a line
 * are the ones the summary queries group and filter by, so a new kind or outcome has to be added
 * on both sides.
 */
#include "Analytics.h"

#include "Signature.h"
#include "storage/Database.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <ctime>
#include <mutex>
#include <string_view>
#include <vector>

namespace productserver {

namespace {

using Json = nlohmann::ordered_json;

// Null means absent; an empty value still gives a pointer, valid as long as `fields` keeps the
// entry.
const std::string* Field(const Fields& fields, const char* name) {
  auto it = fields.find(name);
  return it == fields.end() ? nullptr : &it->second;
}

// True only if the whole text is one number that fits: "12" passes; "", "12x", " 12" and "+12"
// fail. "12x" still leaves 12 in `out`, so test the result first.
bool ParseInt(std::string_view text, long long& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

// A batch id is the device's own: letters, digits, '-' and '_', 8 to 64 of them.
bool GoodBatchId(const std::string& id) {
  if (id.size() < 8 || id.size() > 64) return false;
  for (char c : id)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
  return true;
}


// The UTC day, whatever the server's time zone: 86399 gives 1970-01-01, 86400 gives 1970-01-02.
// Fixed widths with the year first make text order date order, which the summary's ORDER BY day
// needs.
std::string Day(long long ts) {
  const std::time_t t = static_cast<std::time_t>(ts);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof(buf), "%Y-%m-%d", &tm);
  return buf;
}

// One journal line read as the game writes it; false with the reason.
bool ReadLine(std::string_view line, AnalyticsRow& row, std::string& why) {
  if (line.size() > kMaxEventLine) return why = "line too long", false;
  // With exceptions off, bad JSON comes back as a discarded value, which is_object() turns down
  // like an array or a number.
  const Json j = Json::parse(line.begin(), line.end(), nullptr, false);
  if (!j.is_object()) return why = "not a JSON object", false;
  const auto ts = j.find("ts");
  const auto event = j.find("event");
  if (ts == j.end() || !ts->is_number_integer() || event == j.end() || !event->is_string())
    return why = "no ts or event", false;
  // An unsigned number too large for long long turns negative here and is refused by the range
  // check. That check also keeps the year to four digits, so Day's ten characters fit its 16-byte
  // buffer.
  const long long when = ts->get<long long>();
  if (when < 0 || when > 32503680000LL) return why = "ts out of range", false;
  row.day = Day(when);
  row.kind = event->get<std::string>();
  row.line = std::string(line);
  auto text = [&](const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return out.size() <= 200;
  };
  if (row.kind == "session_start") return true;
  if (row.kind == "progression") {
    const auto list = j.find("progression");
    if (!text("status", row.outcome) || list == j.end() || !list->is_array() || list->empty() || !(*list)[0].is_string())
      return why = "a progression event without its status or texts", false;
    if (row.outcome != "start" && row.outcome != "complete" && row.outcome != "fail") return why = "unknown status", false;
    // A level's own events carry its number alone; scene loads (a name and an index) stay out
    // of the funnel.
    long long level = 0;
    // ["12"] is stored as level 12. ["Menu", "3"], ["Menu"], ["0"] and a number that overflows are
    // still stored, but as level 0, which the funnel query skips.
    row.level = list->size() == 1 && ParseInt((*list)[0].get<std::string>(), level) && level > 0 ? level : 0;
    return true;
  }
  if (row.kind == "ad") {
    if (!text("action", row.outcome) || !text("type", row.adKind) || !text("placement", row.placement))
      return why = "an ad event without its action, type or placement", false;
    if (row.outcome != "show" && row.outcome != "clicked") return why = "unknown action", false;
    return true;
  }
  return why = "unknown event", false;
}

// The project's stored signature matches the posted one; the project's id when it does.
bool Signed(Database& db, const Fields& fields, long long& project, BatchReply& refusal) {
  const std::string* id = Field(fields, "ProjectId");
  const std::string* signature = Field(fields, "Signature");
  if (!id || !signature || !ParseInt(*id, project)) return refusal = {400, "Invalid request: ProjectId and Signature"}, false;
  auto q = db.Prepare("SELECT signature FROM projects WHERE id = ?1");
  q.Bind(1, static_cast<std::int64_t>(project));
  // An unknown project and a wrong signature get the same reply, so it does not tell which ids
  // exist.
  if (!q.Step() || !SignatureMatches(*signature, q.Text(0)))
    return refusal = {403, "Invalid request: Signature mismatch"}, false;
  return true;
}

} // namespace

bool ParseAnalyticsBatch(std::string_view events, std::vector<AnalyticsRow>& rows, std::string& why) {
  rows.clear();
  std::string_view rest = events;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // Blank lines are not counted, so the number in a refusal is that of the event, from 1: a good
    // line, a blank one and a bad one give "event 2: ...".
    if (line.empty()) continue;
    if (rows.size() >= kMaxBatchEvents) return why = "batch: too many events", false;
    AnalyticsRow row;
    std::string reason;
    if (!ReadLine(line, row, reason)) {
      why = "event " + std::to_string(rows.size() + 1) + ": " + reason;
      rows.clear();
      return false;
    }
    rows.push_back(std::move(row));
  }
  return true;
}

BatchReply StoreAnalyticsBatch(Database& db, const Fields& fields, long long nowSeconds) {
  long long project = 0;
  BatchReply refusal;
  if (!Signed(db, fields, project, refusal)) return refusal;
  const std::string* batch = Field(fields, "BatchId");
  const std::string* events = Field(fields, "Events");
  if (!batch || !GoodBatchId(*batch)) return {400, "Invalid BatchId"};
  if (!events) return {400, "Invalid request: missing field Events"};
  std::vector<AnalyticsRow> rows;
  std::string why;
  // An empty Events field parses as a batch of no events; it still claims its id and gets "OK
  // stored 0".
  if (!ParseAnalyticsBatch(*events, rows, why)) return {400, "Invalid " + why};
  // SQLite takes one writer at a time: the batches of this process queue here rather than in
  // its busy handler. (PostgreSQL writers need no such turn.)
  static std::mutex sqliteWriter;
  // Deferred so that other databases skip the lock. Once taken, it is held until the function
  // returns or throws, past the COMMIT or ROLLBACK.
  std::unique_lock turn(sqliteWriter, std::defer_lock);
  if (db.dialect() == Database::Dialect::Sqlite) turn.lock();
  // The batch row claims the id; a second copy of the batch finds it taken and stores nothing.
  db.Exec(db.dialect() == Database::Dialect::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
  try {
    auto claim = db.Prepare(
        "INSERT INTO analytics_batches (project_id, batch_id, received_at, events) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT DO NOTHING RETURNING batch_id");
    claim.Bind(1, static_cast<std::int64_t>(project)).Bind(2, *batch).Bind(3, static_cast<std::int64_t>(nowSeconds));
    claim.Bind(4, static_cast<std::int64_t>(rows.size()));
    // RETURNING yields a row only if the insert took place, so no row means the id was already
    // stored.
    if (!claim.Step()) {
      claim.Reset();
      db.Exec("ROLLBACK");
      return {200, "OK duplicate"};
    }
    // Step stopped on the returned row, so the insert is still open. It has to be ended before the
    // COMMIT, which SQLite refuses while a write statement is pending.
    claim.Reset();
    auto insert = db.Prepare(
        "INSERT INTO analytics_events (project_id, batch_id, seq, day, kind, level, outcome, ad_kind, placement, line) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    std::int64_t seq = 0;
    for (const AnalyticsRow& r : rows) {
      insert.Reset();
      insert.Bind(1, static_cast<std::int64_t>(project)).Bind(2, *batch).Bind(3, seq++).Bind(4, r.day).Bind(5, r.kind);
      insert.Bind(6, static_cast<std::int64_t>(r.level)).Bind(7, r.outcome).Bind(8, r.adKind).Bind(9, r.placement);
      insert.Bind(10, r.line);
      insert.Run();
    }
    db.Exec("COMMIT");
  } catch (...) {
    // A failing ROLLBACK is swallowed so that the caller gets the exception that caused it,
    // rethrown below.
    try {
      db.Exec("ROLLBACK");
    } catch (...) {
    }
    throw;
  }
  return {200, "OK stored " + std::to_string(rows.size())};
}

std::string AnalyticsSummary(Database& db, long long project) {
  const auto id = static_cast<std::int64_t>(project);
  Json out;
  auto count = [&](const char* sql) {
    auto q = db.Prepare(sql);
    q.Bind(1, id);
    return q.Step() ? q.Int(0) : 0;
  };
  out["Events"] = count("SELECT COUNT(*) FROM analytics_events WHERE project_id = ?1");
  out["Batches"] = count("SELECT COUNT(*) FROM analytics_batches WHERE project_id = ?1");
  // Each SUM counts one outcome within the level's group: the events start, start and fail give
  // Started 2, Won 0, Failed 1.
  auto funnel = db.Prepare(
      "SELECT level, SUM(CASE WHEN outcome = 'start' THEN 1 ELSE 0 END), "
      "SUM(CASE WHEN outcome = 'complete' THEN 1 ELSE 0 END), SUM(CASE WHEN outcome = 'fail' THEN 1 ELSE 0 END) "
      "FROM analytics_events WHERE project_id = ?1 AND kind = 'progression' AND level > 0 GROUP BY level ORDER BY level");
  funnel.Bind(1, id);
  // Set before the loop so that a project without such rows sends [] and not a missing key.
  out["Funnel"] = Json::array();
  while (funnel.Step())
    out["Funnel"].push_back({{"Level", funnel.Int(0)}, {"Started", funnel.Int(1)}, {"Won", funnel.Int(2)},
                             {"Failed", funnel.Int(3)}});
  auto ads = db.Prepare(
      "SELECT ad_kind, placement, SUM(CASE WHEN outcome = 'show' THEN 1 ELSE 0 END), "
      "SUM(CASE WHEN outcome = 'clicked' THEN 1 ELSE 0 END) FROM analytics_events WHERE project_id = ?1 AND kind = 'ad' "
      "GROUP BY ad_kind, placement ORDER BY ad_kind, placement");
  ads.Bind(1, id);
  out["Ads"] = Json::array();
  while (ads.Step())
    out["Ads"].push_back({{"Kind", ads.Text(0)}, {"Placement", ads.Text(1)}, {"Shown", ads.Int(2)}, {"Clicked", ads.Int(3)}});
  auto days = db.Prepare(
      "SELECT day, COUNT(*) FROM analytics_events WHERE project_id = ?1 AND kind = 'session_start' GROUP BY day "
      "ORDER BY day");
  days.Bind(1, id);
  out["Sessions"] = Json::array();
  while (days.Step()) out["Sessions"].push_back({{"Day", days.Text(0)}, {"Sessions", days.Int(1)}});
  return out.dump();
}

BatchReply AnalyticsSummaryReply(Database& db, const Fields& fields) {
  long long project = 0;
  BatchReply refusal;
  // The id summarised is the one whose signature was just checked, so a project's signature opens
  // its own totals only.
  if (!Signed(db, fields, project, refusal)) return refusal;
  return {200, AnalyticsSummary(db, project)};
}

} // namespace productserver
