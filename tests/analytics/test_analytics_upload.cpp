#include "server/ServerFixture.h"

#include "analytics/Upload.h"

#include <filesystem>

namespace {

using namespace server_test;
using analytics::Uploader;

std::string Session(int n) {
  std::string lines = R"({"ts":1766598313,"event":"session_start"})"
                      "\n";
  for (int i = 0; i < n; ++i)
    lines += R"({"ts":1766598314,"event":"progression","status":"start","progression":[")" + std::to_string(i + 1) +
             "\"]}\n";
  return lines;
}

// A port nothing listens on (bound for a moment, never listened on): the upload is refused at once.
int RefusingPort() { return productserver::FreeLoopbackPort(); }

class AnalyticsUpload : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(folder_.seed().code, 0) << folder_.seed().output; }
  long long StoredEvents(ServerProcess& server) {
    auto res = server.Client()->Post("/analytics/summary", httplib::Headers{{"Signature", kTestSignature}},
                                     httplib::Params{{"ProjectId", std::to_string(kProject)}});
    if (!res || res->status != 200) return -1;
    return nlohmann::json::parse(res->body)["Events"].get<long long>();
  }
  std::unique_ptr<Uploader> Make(int port, analytics::UploadLimits limits = {}) {
    return std::make_unique<Uploader>(data_.path(),
                                      analytics::UploadTarget{"http://127.0.0.1:" + std::to_string(port), kProject,
                                                              kTestSignature},
                                      limits, [this] { return now_; });
  }
  std::size_t OutboxFiles() const {
    std::error_code ec;
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(data_.file("AnalyticsOutbox"), ec)) n += e.is_regular_file();
    return n;
  }

  SeededFolder folder_;
  testing_support::TempDir data_;
  double now_ = 0;
};

// Offline, batches wait in the outbox and the attempts back off (1 s, 2 s, 4 s...); a new run
// on the same folder sends what the old one left, and each event is stored once.
TEST_F(AnalyticsUpload, WaitsWhileOfflineAndSendsLaterOnce) {
  {
    auto offline = Make(RefusingPort());
    offline->Enqueue(Session(3));
    offline->Enqueue(Session(2));
    struct Attempt {
      double at;
      std::size_t attempts;
    };
    for (const Attempt a : {Attempt{0, 1}, {0.9, 1}, {1.0, 2}, {2.9, 2}, {3.0, 3}, {6.9, 3}, {7.0, 4}}) {
      now_ = a.at;
      EXPECT_EQ(offline->Step(), 0);
      EXPECT_EQ(offline->counters().attempts, a.attempts) << "at " << a.at << " s";
    }
    EXPECT_EQ(OutboxFiles(), 2u);
  }
  ServerProcess server(folder_.ServeArgs(), folder_.dir().file("server.log"));
  ASSERT_NE(server.port(), 0);
  auto online = Make(server.port());
  EXPECT_EQ(online->Step(), 2);
  EXPECT_EQ(OutboxFiles(), 0u);
  EXPECT_EQ(StoredEvents(server), 7);
  online->Enqueue(Session(1));
  EXPECT_EQ(online->Step(), 1);
  EXPECT_EQ(StoredEvents(server), 9);
}

// Past the bound the oldest batches go, counted; a batch bigger than the server takes is cut
// at its lines; a refused batch (a wrong signature) is dropped rather than retried.
TEST_F(AnalyticsUpload, BoundsWhatWaitsAndDropsWhatTheServerRefuses) {
  ServerProcess server(folder_.ServeArgs(), folder_.dir().file("server.log"));
  ASSERT_NE(server.port(), 0);
  const std::size_t kept = 1000 / Session(4).size();  // the newest batches that fit
  {
    analytics::UploadLimits limits;
    limits.outboxBytes = 1000;
    auto offline = Make(RefusingPort(), limits);
    for (int i = 0; i < 6; ++i) offline->Enqueue(Session(4));
    offline->Step();
    EXPECT_LE(offline->waitingBytes(), 1000u);
    EXPECT_EQ(offline->counters().droppedBatches, 6 - kept);
    EXPECT_EQ(offline->counters().droppedEvents, (6 - kept) * 5);
  }
  analytics::UploadLimits small;
  small.batchBytes = 200;
  auto online = Make(server.port(), small);
  online->Enqueue(Session(10));  // about 800 bytes: cut into batches of whole lines
  EXPECT_GE(online->Step(), static_cast<int>(kept) + 3);
  EXPECT_EQ(StoredEvents(server), static_cast<long long>(kept * 5 + 11));

  auto unsigned_ = std::make_unique<Uploader>(
      data_.path(), analytics::UploadTarget{"http://127.0.0.1:" + std::to_string(server.port()), kProject, "wrong"},
      analytics::UploadLimits{}, [this] { return now_; });
  unsigned_->Enqueue(Session(1));
  EXPECT_EQ(unsigned_->Step(), 0);
  EXPECT_EQ(unsigned_->counters().refused, 1u);
  EXPECT_EQ(OutboxFiles(), 0u);
  EXPECT_EQ(StoredEvents(server), static_cast<long long>(kept * 5 + 11));

  // One line past what the server takes cannot be cut: it is refused, and the batch behind it
  // still goes out.
  auto oversized = Make(server.port());
  oversized->Enqueue(R"({"ts":1766598313,"event":"session_start","pad":")" + std::string(70 * 1024, 'x') + "\"}\n");
  oversized->Enqueue(Session(1));
  EXPECT_EQ(oversized->Step(), 1);
  EXPECT_EQ(oversized->counters().refused, 1u);
  EXPECT_EQ(OutboxFiles(), 0u);
  EXPECT_EQ(StoredEvents(server), static_cast<long long>(kept * 5 + 13));
}

} // namespace
