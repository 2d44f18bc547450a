#include "server/RawConnection.h"
#include "server/ServerFixture.h"

#include <memory>
#include <ostream>

namespace {

using namespace server_test;

std::string FormBody() {
  std::string body;
  for (const auto& [k, v] : ValidFields("/lud/fetchproject.php")) body += (body.empty() ? "" : "&") + k + "=" + v;
  return body;
}

std::string FormRequest(const std::string& extraHeaders = "") {
  const std::string body = FormBody();
  return "POST /lud/fetchproject.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
}

// Short deadlines, so that the cut of a slow request shows within a test's time.
class SlowClientServer : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    folder_ = new SeededFolder();
    auto args = folder_->ServeArgs();
    args.insert(args.end(), {"--header-deadline-ms", "300", "--body-deadline-ms", "400", "--threads", "4"});
    server_ = new ServerProcess(args, folder_->dir().file("server.log"));
  }
  static void TearDownTestSuite() {
    delete server_;
    delete folder_;
  }
  void SetUp() override { ASSERT_NE(server_->port(), 0); }
  static SeededFolder* folder_;
  static ServerProcess* server_;
};
SeededFolder* SlowClientServer::folder_ = nullptr;
ServerProcess* SlowClientServer::server_ = nullptr;

// Sends `start`, then one byte of `drip` whenever the server stays quiet for 20 ms; returns
// the server's answer and how long it took from the first byte.
std::pair<std::string, std::chrono::milliseconds> Drip(int port, const std::string& start, const std::string& drip) {
  RawConnection c(port);
  const auto begin = std::chrono::steady_clock::now();
  c.Send(start);
  for (std::size_t i = 0; i < drip.size() && !c.Answered(20); ++i) c.Send(drip.substr(i, 1));
  std::string answer = c.Receive();
  return {answer, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin)};
}

// A sender that keeps the connection busy with a byte at a time is still cut at the deadline
// of the whole part it is sending, not kept as long as it keeps sending.
TEST_F(SlowClientServer, ADrippedRequestIsCutAtItsDeadline) {
  const std::string pad(4000, 'a');
  const auto [headers, headersTook] = Drip(server_->port(), "POST /lud/fetchproject.php HTTP/1.1\r\nX-Pad: ", pad);
  EXPECT_EQ(StatusOf(headers), 408) << headers;
  EXPECT_GE(headersTook.count(), 300);

  const auto [body, bodyTook] =
      Drip(server_->port(), "POST /lud/fetchproject.php HTTP/1.1\r\nHost: x\r\nContent-Length: 4000\r\n\r\n", pad);
  EXPECT_EQ(StatusOf(body), 408) << body;
  EXPECT_GE(bodyTook.count(), 400);
}

// While 200 connections dawdle (half within their headers, half within a body), requests of
// real clients are answered at once, with the server's few workers all still free.
TEST_F(SlowClientServer, RealClientsAreAnsweredWhileSlowOnesWait) {
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 200; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server_->port()));
    ASSERT_TRUE(slow.back()->ok());
    const std::string request = FormRequest();
    slow.back()->Send(i % 2 ? request.substr(0, 40) : request.substr(0, request.size() - 5));
  }
  auto client = server_->Client();
  client->set_read_timeout(2, 0);
  for (int i = 0; i < 10; ++i) {
    const std::string reply = Post(*client, "/lud/fetchproject.php", ValidFields("/lud/fetchproject.php"));
    ASSERT_FALSE(GameSeesError("/lud/fetchproject.php", reply)) << reply;
  }
  // The dawdlers are answered 408 in the end, not left hanging.
  EXPECT_EQ(StatusOf(slow.front()->Receive()), 408);
  EXPECT_EQ(StatusOf(slow.back()->Receive()), 408);
}

struct Framing {
  std::string name;
  std::string request;
  int status;
};
void PrintTo(const Framing& f, std::ostream* os) { *os << f.name; }

class RequestFramings : public SlowClientServer, public ::testing::WithParamInterface<Framing> {};

// Framings that two parsers may read differently are refused before any handler sees them.
TEST_P(RequestFramings, AreAnsweredWithTheirStatus) {
  RawConnection c(server_->port());
  ASSERT_TRUE(c.Send(GetParam().request));
  const std::string answer = c.Receive();
  EXPECT_EQ(StatusOf(answer), GetParam().status) << answer;
  if (GetParam().status != 200) {
    EXPECT_EQ(answer.find("TestAds"), std::string::npos) << answer;
  }
}

const std::string kHead = "POST /lud/fetchproject.php HTTP/1.1\r\nHost: x\r\n";

INSTANTIATE_TEST_SUITE_P(
    Front, RequestFramings,
    ::testing::Values(
        Framing{"Plain", FormRequest("Connection: close\r\n"), 200},
        Framing{"TwoLengths", FormRequest("Content-Length: " + std::to_string(FormBody().size()) + "\r\n"), 400},
        Framing{"TwoLengthsOtherCase", FormRequest("content-length: 1\r\n"), 400},
        Framing{"LengthAndChunked", FormRequest("Transfer-Encoding: chunked\r\n"), 400},
        Framing{"ChunkedOnly", kHead + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 411},
        Framing{"LengthNotANumber", kHead + "Content-Length: 3x\r\n\r\nabc", 400},
        Framing{"NegativeLength", kHead + "Content-Length: -3\r\n\r\nabc", 400},
        Framing{"FoldedHeader", kHead + "X-A: 1\r\n folded\r\nContent-Length: 0\r\n\r\n", 400},
        Framing{"HugeLength", kHead + "Content-Length: 99999999999\r\n\r\n", 413},
        Framing{"HugeHeaders", kHead + "X-Pad: " + std::string(9000, 'a') + "\r\n\r\n", 431}),
    [](const ::testing::TestParamInfo<Framing>& info) { return info.param.name; });

// Two requests sent in one go are both answered, in order, on the one connection; a client
// that waits for "100 Continue" gets it and then its reply.
TEST_F(SlowClientServer, PipelinedAndContinuedRequestsAreAnswered) {
  {
    RawConnection c(server_->port());
    ASSERT_TRUE(c.Send(FormRequest() + FormRequest("Connection: close\r\n")));
    const std::string answer = c.Receive();
    EXPECT_EQ(StatusOf(answer), 200) << answer;
    const auto second = answer.find("HTTP/1.1 ", 1);
    ASSERT_NE(second, std::string::npos) << answer;
    EXPECT_EQ(StatusOf(answer.substr(second)), 200) << answer;
  }
  RawConnection c(server_->port());
  const std::string request = FormRequest("Expect: 100-continue\r\nConnection: close\r\n");
  const std::string body = FormBody();
  ASSERT_TRUE(c.Send(request.substr(0, request.size() - body.size())));
  ASSERT_TRUE(c.Answered(5000));
  EXPECT_EQ(StatusOf(c.Receive(100)), 100);
  ASSERT_TRUE(c.Send(body));
  const std::string answer = c.Receive();
  EXPECT_NE(answer.find("TestAds"), std::string::npos) << answer;
}

} // namespace
