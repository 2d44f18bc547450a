/*
 * Runs WebRequest's gets, posts and downloads against a loopback server and checks the result,
 * status, text and error each one ends with. A test registers its handlers, calls Serve(), starts
 * its requests and then pumps frames through Finish; the outcome is read only after that. The
 * later tests cover the bounds on a request: the size of a text reply, the time without data and
 * the time for the whole request. Those time limits are set through free functions, not on a
 * request, so they are shared state that outlives the request under test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "web/WebFixture.h"

using testing_support::SilentListener;
using testing_support::WebTest;
using web::Result;
using web::WebRequest;

namespace {

class WebRequestTest : public WebTest {};

TEST_F(WebRequestTest, GetReturnsTheReplyText) {
  server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello there", "text/plain"); });
  Serve();
  // The second address reaches the same server under the name localhost, so plain http has to be
  // accepted for that name too.
  for (const std::string& address : {url("/hello"), "http://localhost:" + std::to_string(port()) + "/hello"}) {
    SCOPED_TRACE(address);
    auto r = WebRequest::Get(address);
    // No frame has been pumped yet, so the request is still in progress however quickly the server
    // answers.
    EXPECT_EQ(r->result(), Result::InProgress);
    EXPECT_EQ(r->url(), address);
    ASSERT_TRUE(Finish(*r));
    EXPECT_EQ(r->result(), Result::Success) << r->error();
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->text(), "hello there");
    EXPECT_EQ(r->error(), "");
  }
  EXPECT_EQ(web().activeCount(), 0u);
}

TEST_F(WebRequestTest, PostSendsTheFieldsEscapedAndInOrder) {
  // Filled in on the server's side, so they are read only after Finish: the reply shows that the
  // handler has run.
  std::string body, type;
  server.Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
    body = req.body;
    type = req.get_header_value("Content-Type");
    res.set_content("stored", "text/plain");
  });
  Serve();
  // Each field tries one rule: "zeta" first shows that nothing is sorted, '&' and '=' inside a
  // name or value would split the form if left bare, a space becomes %20 while a real '+' becomes
  // %2B, the two UTF-8 bytes C3 BC are escaped one by one, and an empty value keeps its '='.
  auto r = WebRequest::Post(url("/form"), {{"zeta", "1"}, {"a&b", "c=d"}, {"sp ace", "\xC3\xBC x+y"}, {"empty", ""}});
  ASSERT_TRUE(Finish(*r));
  EXPECT_EQ(r->result(), Result::Success) << r->error();
  EXPECT_EQ(r->text(), "stored");
  EXPECT_EQ(body, "zeta=1&a%26b=c%3Dd&sp%20ace=%C3%BC%20x%2By&empty=");
  EXPECT_EQ(type, "application/x-www-form-urlencoded");
  // A form's values may be confidential, so this one must appear in no captured log line.
  for (const auto& line : engine::Log::Captured()) EXPECT_EQ(line.text.find("c=d"), std::string::npos) << line.text;
}

TEST_F(WebRequestTest, ErrorStatusIsAProtocolErrorThatKeepsStatusAndBody) {
  server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("no such page", "text/plain");
  });
  server.Post("/broken", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("{\"error\":\"db\"}", "application/json");
  });
  Serve();
  // Building the array starts both requests, so they run side by side and the loop only waits for
  // each in turn.
  struct Case {
    std::shared_ptr<WebRequest> request;
    long status;
    std::string text, error;
  } cases[] = {
      {WebRequest::Get(url("/missing")), 404, "no such page", "HTTP/1.1 404 Not Found"},
      {WebRequest::Post(url("/broken"), {{"k", "v"}}), 500, "{\"error\":\"db\"}", "HTTP/1.1 500 Internal Server Error"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.status);
    ASSERT_TRUE(Finish(*c.request));
    EXPECT_EQ(c.request->result(), Result::ProtocolError);
    EXPECT_EQ(c.request->responseCode(), c.status);
    EXPECT_EQ(c.request->text(), c.text);
    EXPECT_EQ(c.request->error(), c.error);
  }
}

TEST_F(WebRequestTest, RefusedPortIsAConnectionError) {
  // Closing the listener leaves an address whose port nobody listens on.
  SilentListener closed;
  closed.Close();
  auto r = WebRequest::Get(closed.url("/x"));
  ASSERT_TRUE(Finish(*r));
  EXPECT_EQ(r->result(), Result::ConnectionError);
  // No reply arrived, so there is no status to report.
  EXPECT_EQ(r->responseCode(), 0);
  // Without its first letter the word matches both "Connect" and "connect".
  EXPECT_NE(r->error().find("onnect"), std::string::npos) << r->error();
  // The same failure reads the same every time: no figure of how long it took.
  EXPECT_EQ(r->error().find(" ms"), std::string::npos) << r->error();
}

// The bound is inclusive: 1,048,576 bytes pass and one more fails. Each side is tried with an
// announced length and in chunks, where the size shows only as the bytes arrive.
TEST_F(WebRequestTest, TextRepliesAreBoundedAtOneMebibyte) {
  const size_t kLimit = 1024 * 1024;
  auto serve = [this](const std::string& path, size_t size, bool chunked) {
    server.Get(path, [size, chunked](const httplib::Request&, httplib::Response& res) {
      if (!chunked) return res.set_content(std::string(size, 'x'), "text/plain");
      // The provider is called again until done(), so the lambda carries its own count: the exact
      // limit takes 16 pieces of 64 KiB.
      res.set_chunked_content_provider("text/plain", [size, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
        std::string piece(std::min<size_t>(64 * 1024, size - sent), 'x');
        sent += piece.size();
        sink.write(piece.data(), piece.size());
        if (sent == size) sink.done();
        return true;
      });
    });
  };
  serve("/exact", kLimit, false);
  serve("/exact-chunked", kLimit, true);
  serve("/big", kLimit + 1, false);
  serve("/big-chunked", 2 * kLimit, true);
  Serve();
  struct Case {
    const char* path;
    Result result;
  } cases[] = {{"/exact", Result::Success},
               {"/exact-chunked", Result::Success},
               {"/big", Result::DataProcessingError},
               {"/big-chunked", Result::DataProcessingError}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = WebRequest::Get(url(c.path));
    ASSERT_TRUE(Finish(*r));
    EXPECT_EQ(r->result(), c.result) << r->error();
    if (c.result == Result::Success) {
      EXPECT_EQ(r->text().size(), kLimit);
    } else {
      EXPECT_NE(r->error().find("1 MiB"), std::string::npos) << r->error();
    }
  }
}

TEST_F(WebRequestTest, StalledServerFailsAfterTheStallLimit) {
  // Curl measures the stall in real time: the limit is set to its shortest (1 s) and
  // the wait is bounded well above it.
  web::SetStallLimit(1);
  EXPECT_EQ(web::StallLimit(), 1);
  SilentListener silent;
  auto r = WebRequest::Get(silent.url("/never"));
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Finish(*r, 8));
  // The clock starts just after the request does, so slightly less than the full second may be
  // measured; 900 ms leaves room for that.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  EXPECT_EQ(r->result(), Result::ConnectionError);
  EXPECT_NE(r->error().find("too slow"), std::string::npos) << r->error();
}

// A server that keeps a reply coming two bytes at a time never stalls, and a slow chain of
// redirects is quick at each hop: the whole request's limit of its kind cuts both. Curl
// counts it in real time, so the limits are set to a second and the wait is bounded well
// above it; the server's pauses are the hostile server's own.
TEST_F(WebRequestTest, AWholeRequestIsCutAtTheTimeLimitOfItsKind) {
  // Relies on both limits still being at their defaults when the test starts.
  EXPECT_EQ(web::TimeLimit(web::TimeLimitKind::Reply), 60);
  EXPECT_EQ(web::TimeLimit(web::TimeLimitKind::Download), 600);
  server.Get("/drip", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
      // 200 pieces 50 ms apart last about 10 s, longer than the 8 s wait below, so a request that
      // is not cut fails the test. A failed write ends the loop early once the client has gone.
      for (int i = 0; i < 200; ++i) {
        if (!sink.write("ab", 2)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      sink.done();
      return true;
    });
  });
  // From /slow-hops/4 there are five replies of 400 ms, 2 s in all, so the 1 s limit falls within
  // the third. Four redirects stay below the maximum of five, which leaves time as the only reason
  // to fail.
  server.Get(R"(/slow-hops/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    const int n = std::stoi(req.matches[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    if (n == 0) return res.set_content("landed", "text/plain");
    res.set_redirect("/slow-hops/" + std::to_string(n - 1));
  });
  Serve();
  web::SetTimeLimit(web::TimeLimitKind::Reply, 1);
  // Differs from the reply limit so that the error text shows which kind was applied.
  web::SetTimeLimit(web::TimeLimitKind::Download, 1.5);
  testing_support::TempDir dir;
  struct Case {
    const char* name;
    std::shared_ptr<WebRequest> request;
    double limit;
  } cases[] = {
      {"dripping reply", WebRequest::Get(url("/drip")), 1},
      {"slow redirects", WebRequest::Get(url("/slow-hops/4")), 1},
      {"dripping download", WebRequest::Download(url("/drip"), dir.file("creative.png")), 1.5},
  };
  // All three requests are already running, so they share this start; the factor 0.9 below allows
  // for the moment between a request's start and this line.
  const auto start = std::chrono::steady_clock::now();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Finish(*c.request, 8));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::duration<double>(c.limit * 0.9));
    EXPECT_EQ(c.request->result(), Result::ConnectionError);
    EXPECT_NE(c.request->error().find("longer than its limit of " + std::string(c.limit == 1 ? "1 s" : "1.5 s")),
              std::string::npos)
        << c.request->error();
  }
  EXPECT_TRUE(Names(dir.path()).empty()) << "a cut download leaves nothing";
  // Back to the defaults.
  web::SetTimeLimit(web::TimeLimitKind::Reply, 0);
  // Setting 0 restores the default instead of meaning no time at all.
  EXPECT_EQ(web::TimeLimit(web::TimeLimitKind::Reply), 60);
}

}  // namespace
