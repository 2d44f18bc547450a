#include <gtest/gtest.h>

#include <ostream>
#include <string>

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
    server.Get("/to-far", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("http://example.com/"); });
    server.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("ftp://127.0.0.1/x"); });
    server.Post("/moved", [](const httplib::Request& req, httplib::Response& res) {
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
  auto kept = WebRequest::Post(url("/moved?to=keep"), {{"a", "1"}});
  auto dropped = WebRequest::Post(url("/moved?to=get"), {{"a", "1"}});
  ASSERT_TRUE(Finish(*kept));
  ASSERT_TRUE(Finish(*dropped));
  EXPECT_EQ(kept->text(), "post:a=1") << kept->error();
  EXPECT_EQ(dropped->text(), "get") << dropped->error();
}

struct WebAddressCase {
  std::string name, url, error;
};
void PrintTo(const WebAddressCase& c, std::ostream* os) { *os << c.name; }

class WebAddressTest : public WebTest, public ::testing::WithParamInterface<WebAddressCase> {};

// Refused before the request joins the transfers: no name look-up, no connection.
TEST_P(WebAddressTest, RefusedWithoutTouchingTheNetwork) {
  const WebAddressCase& c = GetParam();
  auto r = WebRequest::Get(c.url);
  EXPECT_EQ(r->result(), Result::ConnectionError);
  EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
  EXPECT_EQ(web().activeCount(), 0u);
}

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
