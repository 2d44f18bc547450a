/*
 * Checks which addresses and redirects WebRequest accepts, and what becomes of a form on the way.
 * Local routes send the client on to further hops, other schemes, other hosts or a second server,
 * and the tests read where the request ended. A refusal shows as a ConnectionError with the reason
 * in error(). Refused redirects are learnt after pumping with Finish, while a refused starting
 * address is reported before Get returns, so those cases need no server.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>
#include <thread>

#include "web/WebFixture.h"

using testing_support::WebTest;
using web::Result;
using web::WebRequest;

namespace {

class WebSafetyTest : public WebTest {
 protected:
  WebSafetyTest() {
    // /hops/N redirects N more times before landing.
    server.Get(R"(/hops/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      int n = std::stoi(req.matches[1]);
      if (n == 0) return res.set_content("landed", "text/plain");
      res.set_redirect("/hops/" + std::to_string(n - 1));
    });
    server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    // Plain http to this host is refused when asked for directly, and a redirect must not get
    // round that.
    server.Get("/to-far", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("http://example.com/"); });
    server.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("ftp://127.0.0.1/x"); });
    server.Post("/moved", [](const httplib::Request& req, httplib::Response& res) {
      // A 307 repeats the POST with its body, so it goes to /echo, which takes only POST; a 303
      // turns it into a GET, so it goes to /plain, which takes only GET.
      res.set_redirect(req.get_param_value("to") == "keep" ? "/echo" : "/plain", req.get_param_value("to") == "keep" ? 307 : 303);
    });
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) { res.set_content("post:" + req.body, "text/plain"); });
    server.Get("/plain", [](const httplib::Request&, httplib::Response& res) { res.set_content("get", "text/plain"); });
    Serve();
  }
};

struct RedirectCase {
  std::string name, path;
  Result result;
  std::string expected;  // the text on success, a part of the error otherwise
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const RedirectCase& c, std::ostream* os) { *os << c.name; }

class WebRedirectTest : public WebSafetyTest, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(WebRedirectTest, TargetsAreCheckedAndCounted) {
  const RedirectCase& c = GetParam();
  auto r = WebRequest::Get(url(c.path));
  ASSERT_TRUE(Finish(*r));
  EXPECT_EQ(r->result(), c.result) << r->error();
  if (c.result == Result::Success) {
    EXPECT_EQ(r->text(), c.expected);
  } else {
    EXPECT_NE(r->error().find(c.expected), std::string::npos) << r->error();
  }
}

// The hop limit is tried on both sides: /hops/5 redirects five times and lands at /hops/0, while
// /hops/6 would need a sixth. The names become part of the test names, so they must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Redirects, WebRedirectTest,
    ::testing::Values(RedirectCase{"FiveHops", "/hops/5", Result::Success, "landed"},
                      RedirectCase{"SixHops", "/hops/6", Result::ConnectionError, "Maximum (5) redirects followed"},
                      RedirectCase{"ToFile", "/to-file", Result::ConnectionError, "scheme 'file' refused"},
                      RedirectCase{"ToFtp", "/to-ftp", Result::ConnectionError, "scheme 'ftp' refused"},
                      RedirectCase{"ToPlainHttpElsewhere", "/to-far", Result::ConnectionError,
                                   "redirect to http://example.com/ refused: plain http refused"}),
    [](const ::testing::TestParamInfo<RedirectCase>& info) { return info.param.name; });

TEST_F(WebSafetyTest, PostRedirectsKeepTheFormOnlyWhereTheStatusSaysSo) {
  // Both posts are under way together and differ only in the query that picks the redirect.
  auto kept = WebRequest::Post(url("/moved?to=keep"), {{"a", "1"}});
  auto dropped = WebRequest::Post(url("/moved?to=get"), {{"a", "1"}});
  ASSERT_TRUE(Finish(*kept));
  ASSERT_TRUE(Finish(*dropped));
  EXPECT_EQ(kept->text(), "post:a=1") << kept->error();
  EXPECT_EQ(dropped->text(), "get") << dropped->error();
}

// A second server on another port of the loopback host: another origin, which counts what
// reaches it.
class OtherOrigin {
 public:
  OtherOrigin() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    // One handler serves GET and POST, so a form that a redirect turned into a GET is counted as
    // well.
    auto count = [this](const httplib::Request& req, httplib::Response& res) {
      ++hits;
      body = req.body;
      res.set_content("elsewhere", "text/plain");
    };
    server_.Get("/x", count);
    server_.Post("/x", count);
    // The port is bound and the handlers are registered before listening starts. The constructor
    // then waits for the server to run, because stop() does nothing on one that is not running yet
    // and the destructor's join() would hang.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  // stop() makes the listening call return so that join() can end; destroying a thread still
  // joinable would terminate the program.
  ~OtherOrigin() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x"; }
  std::atomic<int> hits{0};
  // Holds the latest request's body only, overwritten at each hit. It is a plain string, so read
  // it after the request that wrote it has ended.
  std::string body;

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

class CrossOriginTest : public WebTest {
 protected:
  CrossOriginTest() {
    // The query chooses target and status, so one route covers every case. The same-origin target
    // is a full address too, so the origins themselves have to be compared.
    auto bounce = [this](const httplib::Request& req, httplib::Response& res) {
      res.set_redirect(req.get_param_value("to") == "same" ? url("/landed") : other.url(),
                       std::stoi(req.get_param_value("status")));
    };
    server.Get("/bounce", bounce);
    server.Post("/bounce", bounce);
    server.Get("/landed", [](const httplib::Request&, httplib::Response& res) { res.set_content("landed", "text/plain"); });
    server.Post("/landed", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("post:" + req.body, "text/plain");
    });
    Serve();
  }
  // The bounce handler uses `other`, which is destroyed before the base class's members, so the
  // server has to stop first.
  ~CrossOriginTest() override { StopServer(); }
  OtherOrigin other;
};

// A form (which may carry the signature) follows no redirect to another origin, whatever
// the status: not re-posted by a 307 or 308, nor turned into a GET there by a 302. A GET
// carries no form and may go elsewhere; a form may go on within its own origin.
TEST_F(CrossOriginTest, AFormPostFollowsNoRedirectToAnotherOrigin) {
  struct Case {
    bool post;
    int status;
    const char* to;
    Result result;
    const char* expected;  // the reply, or a part of the error
  } cases[] = {
      {true, 307, "other", Result::ConnectionError, "another origin"},
      {true, 308, "other", Result::ConnectionError, "another origin"},
      {true, 302, "other", Result::ConnectionError, "another origin"},
      {true, 307, "same", Result::Success, "post:Signature=secret"},
      {false, 302, "other", Result::Success, "elsewhere"},
  };
  // A running total over the cases: it stays 0 through the four posts and becomes 1 with the final
  // GET. Comparing it in each round catches a form that reached the other server even though the
  // request reported a refusal.
  int expectedHits = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + (c.post ? " post to " : " get to ") + c.to);
    const std::string address = url("/bounce?status=" + std::to_string(c.status) + "&to=" + c.to);
    auto r = c.post ? WebRequest::Post(address, {{"Signature", "secret"}}) : WebRequest::Get(address);
    ASSERT_TRUE(Finish(*r));
    EXPECT_EQ(r->result(), c.result) << r->error();
    // Only one of the two texts is searched, so a reply cannot pass for the expected error or the
    // reverse.
    EXPECT_NE((c.result == Result::Success ? r->text() : r->error()).find(c.expected), std::string::npos)
        << r->text() << r->error();
    if (!c.post && std::string(c.to) == "other") ++expectedHits;
    EXPECT_EQ(other.hits, expectedHits);
  }
  EXPECT_EQ(other.body.find("secret"), std::string::npos);
}

struct WebAddressCase {
  std::string name, url, error;
};
void PrintTo(const WebAddressCase& c, std::ostream* os) { *os << c.name; }

class WebAddressTest : public WebTest, public ::testing::WithParamInterface<WebAddressCase> {};

// Refused before the request joins the transfers: no name look-up, no connection.
TEST_P(WebAddressTest, RefusedWithoutTouchingTheNetwork) {
  const WebAddressCase& c = GetParam();
  // There is no Finish here: the refusal must already be in place when Get returns, without a
  // frame being pumped.
  auto r = WebRequest::Get(c.url);
  EXPECT_EQ(r->result(), Result::ConnectionError);
  EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
  EXPECT_EQ(web().activeCount(), 0u);
}

// The look-alikes show that the host is matched as a whole: "127.0.0.1.example.com" would pass a
// test of how it begins and "evil.localhost" a test of how it ends. An address without a scheme is
// malformed, even on the loopback host.
INSTANTIATE_TEST_SUITE_P(
    Addresses, WebAddressTest,
    ::testing::Values(WebAddressCase{"PlainHttpName", "http://example.com/x", "plain http refused for host 'example.com'"},
                      WebAddressCase{"PlainHttpPrivateAddress", "http://10.0.0.1/", "plain http refused"},
                      WebAddressCase{"LoopbackLookalike", "http://127.0.0.1.example.com/", "plain http refused"},
                      WebAddressCase{"LocalhostSubdomain", "http://evil.localhost/", "plain http refused"},
                      WebAddressCase{"Ftp", "ftp://127.0.0.1/file", "scheme 'ftp' refused"},
                      WebAddressCase{"File", "file:///etc/passwd", "scheme 'file' refused"},
                      WebAddressCase{"NoScheme", "127.0.0.1/x", "malformed address"},
                      WebAddressCase{"Empty", "", "malformed address"}),
    [](const ::testing::TestParamInfo<WebAddressCase>& info) { return info.param.name; });

}  // namespace
