/*
 * Sends analytics batches to a running server over HTTP and checks the replies and then the
 * summary computed from what was stored. The suite runs its tests once against SQLite and once
 * against PostgreSQL; SetUp points the shared server_ at the one under test, and the static
 * helpers talk to whatever it points at. Batch builds a field list, Send turns it into a request,
 * and Summary reads the totals back through the same path. Stored events stay between the tests of
 * a backend, so the tests depend on what was stored before them.
 */
#include "server/BothBackends.h"

#include <thread>

namespace {

using namespace server_test;
using Json = nlohmann::json;

// One server on a SQLite file and one on PostgreSQL, each seeded alike.
class AnalyticsBackends : public BackendsSuite<::testing::TestWithParam<bool>> {
protected:
  // An ASSERT in a called function returns from that function only, so ASSERT_NO_FATAL_FAILURE is
  // what ends SetUp when PostgreSQL is not up. Just the PostgreSQL runs make that check; the
  // SQLite runs go on without it.
  void SetUp() override {
    ASSERT_EQ(both_->folder.seed().code, 0);
    if (GetParam()) {
      ASSERT_NO_FATAL_FAILURE(both_->AssertPostgresServed());
    }
    server_ = GetParam() ? both_->onPostgres.get() : both_->onSqlite.get();
    ASSERT_NE(server_->port(), 0);
  }
  // The reply's status and text: a batch goes as its JSON lines with the ids in the query and
  // the signature in a header, a summary request as a form.
  static std::pair<int, std::string> Send(const FieldList& fields, const std::string& path = "/analytics/batch") {
    // Fields are sorted by name: Events becomes the body, Signature a header, and the rest the
    // query. For the summary path the same leftover fields are posted as the form instead, so one
    // field list serves both kinds of request.
    httplib::Params query;
    httplib::Headers headers;
    std::string body;
    for (const auto& [k, v] : fields) {
      if (k == "Events") body = v;
      else if (k == "Signature") headers.emplace(k, v);
      else query.emplace(k, v);
    }
    auto client = server_->Client();
    auto res = path == "/analytics/batch"
                   ? client->Post(httplib::append_query_params(path, query).c_str(), headers, body, "application/x-ndjson")
                   : client->Post(path.c_str(), headers, query);
    // A failed connection becomes status 0, which no expected status equals, so the comparison
    // fails with a readable text instead of dereferencing an empty result.
    if (!res) return {0, "<transport error>"};
    return {res->status, res->body};
  }
  // The order of the fields matters: the bad-batch test overwrites the signature by its index, 1.
  static FieldList Batch(const std::string& id, const std::string& events) {
    return {{"ProjectId", std::to_string(kProject)}, {"Signature", kTestSignature}, {"BatchId", id}, {"Events", events}};
  }
  static Json Summary() {
    const auto [status, text] =
        Send({{"ProjectId", std::to_string(kProject)}, {"Signature", kTestSignature}}, "/analytics/summary");
    EXPECT_EQ(status, 200) << text;
    // Parsing without exceptions gives a discarded value for text that is not JSON.
    return Json::parse(text, nullptr, false);
  }

  // Static because Send and Summary are static and Send also runs on several threads at once. It
  // does not own the process: both_ does, and SetUp sets the pointer again for each test.
  static ServerProcess* server_;
};
ServerProcess* AnalyticsBackends::server_ = nullptr;

std::string Line(const char* json) { return std::string(json) + "\n"; }

// Nine events. Level 1 is started twice, failed once and completed once; level 2 is only started.
// The last line lies exactly 86400 seconds after the click, 1766598320 + 86400 = 1766684720, so
// the second session_start falls on the next day and the summary must list two days with one
// session each.
const std::string kSession =
    Line(R"({"ts":1766598313,"event":"session_start"})") +
    Line(R"({"ts":1766598314,"event":"progression","status":"start","progression":["1"]})") +
    Line(R"({"ts":1766598315,"event":"progression","status":"fail","progression":["1"]})") +
    Line(R"({"ts":1766598316,"event":"progression","status":"start","progression":["1"]})") +
    Line(R"({"ts":1766598317,"event":"progression","status":"complete","progression":["1"]})") +
    Line(R"({"ts":1766598318,"event":"progression","status":"start","progression":["2"]})") +
    Line(R"({"ts":1766598319,"event":"ad","action":"show","type":"interstitial","sdk":"x","placement":"LevelComplete"})") +
    Line(R"({"ts":1766598320,"event":"ad","action":"clicked","type":"interstitial","sdk":"x","placement":"LevelComplete"})") +
    Line(R"({"ts":1766684720,"event":"session_start"})");

// A session's batch is stored once, however often (and however many at once) it is sent, and
// the summaries count it: the funnel per level, ads per kind and placement, sessions per day.
TEST_P(AnalyticsBackends, ABatchIsStoredOnceAndSummarised) {
  const std::string id = std::string("session-a-") + (GetParam() ? "pg" : "lite");
  EXPECT_EQ(Send(Batch(id, kSession)), std::make_pair(200, std::string("OK stored 9")));
  std::vector<std::thread> again;
  std::vector<std::pair<int, std::string>> replies(8);
  // The replies are sized before the threads start and each thread writes only its own slot, so no
  // lock is needed. The index is captured by value because the loop goes on changing it.
  for (int i = 0; i < 8; ++i) again.emplace_back([&, i] { replies[static_cast<size_t>(i)] = Send(Batch(id, kSession)); });
  for (auto& t : again) t.join();
  for (const auto& r : replies) EXPECT_EQ(r, std::make_pair(200, std::string("OK duplicate")));

  const Json s = Summary();
  // These totals are absolute, not differences: they hold only while the backend has no other
  // analytics events. A test that stores events and runs earlier on the same backend would break
  // them.
  EXPECT_EQ(s["Events"], 9);
  EXPECT_EQ(s["Batches"], 1);
  EXPECT_EQ(s["Funnel"], Json::parse(R"([{"Level":1,"Started":2,"Won":1,"Failed":1},{"Level":2,"Started":1,"Won":0,"Failed":0}])"));
  EXPECT_EQ(s["Ads"], Json::parse(R"([{"Kind":"interstitial","Placement":"LevelComplete","Shown":1,"Clicked":1}])"));
  EXPECT_EQ(s["Sessions"], Json::parse(R"([{"Day":"2025-12-24","Sessions":1},{"Day":"2025-12-25","Sessions":1}])"));
}

// A bad batch is refused whole: nothing of it is stored. Text that looks like SQL is stored as
// the text it is.
TEST_P(AnalyticsBackends, BadBatchesAreRefusedWhole) {
  const std::string suffix = GetParam() ? "-pg" : "-lite";
  // Counted relative to what is already there, as the other test may have left its nine events
  // behind.
  const long long before = Summary()["Events"].get<long long>();
  struct Case {
    const char* name;
    FieldList fields;
    int status;
  };
  const std::string good = Line(R"({"ts":1766598313,"event":"session_start"})");
  FieldList wrongSignature = Batch("batch-sig" + suffix, good);
  wrongSignature[1].second = "not-the-signature";
  // Several cases put a good line beside the bad one, so a server that stored lines as it read
  // them would raise the count checked below. The overlong line is 5000 spaces before valid JSON,
  // which leaves its length as the only reason to refuse it.
  const Case cases[] = {
      {"wrong signature", wrongSignature, 403},
      {"short batch id", Batch("short", good), 400},
      {"batch id with a quote", Batch("batch-'; DROP TABLE analytics_events; --", good), 400},
      {"a line not JSON", Batch("batch-json" + suffix, good + "{not json\n" + good), 400},
      {"an unknown event", Batch("batch-kind" + suffix, good + Line(R"({"ts":1,"event":"purchase"})")), 400},
      {"a progression without texts", Batch("batch-prog" + suffix, Line(R"({"ts":1,"event":"progression","status":"start"})")), 400},
      {"a line too long", Batch("batch-long" + suffix, std::string(5000, ' ') + good), 400},
  };
  for (const Case& c : cases) EXPECT_EQ(Send(c.fields).first, c.status) << c.name;
  EXPECT_EQ(Summary()["Events"].get<long long>(), before) << "a refused batch left events behind";

  const std::string sql = "x'); DELETE FROM analytics_events; --";
  // Built as a Json object so that dump does the quoting; the placement must come back from the
  // summary character for character.
  const std::string line = Json{{"ts", 1766598313}, {"event", "ad"}, {"action", "show"}, {"type", "banner"},
                                {"sdk", "x"}, {"placement", sql}}.dump() + "\n";
  EXPECT_EQ(Send(Batch("batch-sql" + suffix, line)).first, 200);
  const Json s = Summary();
  EXPECT_EQ(s["Events"].get<long long>(), before + 1);
  bool found = false;
  for (const auto& a : s["Ads"]) found |= a["Placement"] == sql;
  EXPECT_TRUE(found) << s.dump();
}

// Bool yields false and then true, matching the test of GetParam in SetUp. GoogleTest needs these
// names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Storage, AnalyticsBackends, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "PostgreSQL" : "SQLite"; });

} // namespace
