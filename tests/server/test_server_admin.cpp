#include "server/AdminSignIn.h"
#include "server/ServerFixture.h"

#include "admin/Admin.h"
#include "admin/Password.h"

#include <fstream>

namespace {

using namespace server_test;

constexpr const char* kAdminPassword = "correct horse battery staple";

// A seeded server with a dashboard account; each test gets its own (sign-in failures are shared
// through the database).
class AdminDashboard : public ::testing::Test {
protected:
  // Cheap by default; a test of sign-ins side by side needs the real cost to open the race.
  virtual int HashIterations() const { return 2000; }
  void SetUp() override {
    ASSERT_EQ(folder_.seed().code, 0) << folder_.seed().output;
    folder_.dir().Write("credentials",
                        std::string("maker:") + productserver::HashPassword(kAdminPassword, HashIterations()) + "\n");
    auto args = folder_.ServeArgs();
    args.insert(args.end(), {"--admin-credentials", folder_.dir().file("credentials"), "--cache-ttl-ms", "0"});
    server_ = std::make_unique<ServerProcess>(args, folder_.dir().file("server.log"));
    ASSERT_NE(server_->port(), 0);
    client_ = server_->Client();
  }
  // The login page's CSRF cookie (the form carries the same value).
  std::string LoginCsrf() {
    auto res = client_->Get("/admin/");
    if (!res) return {};
    return CookieValue(res->get_header_value("Set-Cookie"));
  }
  httplib::Result SignIn(const std::string& password, const std::string& formCsrf, const std::string& cookieCsrf) {
    return client_->Post("/admin/login", httplib::Headers{{"Cookie", "admin_login=" + cookieCsrf}},
                         httplib::Params{{"csrf", formCsrf}, {"user", "maker"}, {"password", password}});
  }
  // A signed-in session: its cookie header and its CSRF token.
  std::pair<std::string, std::string> Session() {
    const std::string csrf = LoginCsrf();
    auto res = SignIn(kAdminPassword, csrf, csrf);
    if (!res || res->status != 303) return {};
    const std::string cookie = res->get_header_value("Set-Cookie");
    const std::string session = cookie.substr(0, cookie.find(';'));
    auto data = client_->Get("/admin/data.json", httplib::Headers{{"Cookie", session}});
    if (!data || data->status != 200) return {};
    return {session, nlohmann::json::parse(data->body)["Csrf"].get<std::string>()};
  }

  SeededFolder folder_;
  std::unique_ptr<ServerProcess> server_;
  std::unique_ptr<httplib::Client> client_;
};

// Forged tokens, a wrong password and SQL-looking text: each refused or stored as text, and an
// edit made through the dashboard is what the game's next request gets.
TEST_F(AdminDashboard, RefusesForgeriesAndStoresEditsAsText) {
  const std::string csrf = LoginCsrf();
  ASSERT_FALSE(csrf.empty());
  EXPECT_EQ(SignIn(kAdminPassword, "forged", csrf)->status, 403);
  EXPECT_EQ(SignIn(kAdminPassword, csrf, "")->status, 403);
  EXPECT_EQ(SignIn("wrong", csrf, csrf)->status, 401);
  auto [session, token] = Session();
  ASSERT_FALSE(session.empty());
  EXPECT_EQ(client_->Get("/admin/data.json")->status, 401) << "no cookie, no data";

  const httplib::Headers cookie{{"Cookie", session}};
  auto edit = [&](const std::string& path, httplib::Params form) {
    return client_->Post(path.c_str(), cookie, form)->status;
  };
  const std::string sql = "Google'; DROP TABLE placements; --";
  EXPECT_EQ(edit("/admin/placement", {{"csrf", "forged"}, {"platform", "Google"}, {"placement", "LevelComplete"},
                                      {"type", "Network"}}),
            403);
  EXPECT_EQ(edit("/admin/placement", {{"csrf", token}, {"platform", sql}, {"placement", "LevelComplete"}, {"type", "Network"}}),
            400);
  EXPECT_EQ(edit("/admin/placement", {{"csrf", token}, {"platform", "Google"}, {"placement", "LevelComplete"},
                                      {"type", "CrossPromo"}, {"use", "1"}}),
            303);
  EXPECT_EQ(edit("/admin/promo", {{"csrf", token}, {"project", "201"}, {"position", "0"}, {"message", sql}}), 303);
  EXPECT_EQ(edit("/admin/adtimer", {{"csrf", token}, {"platform", "Google"}, {"seconds", "1; DROP TABLE banners"}}), 400);

  const auto placements = nlohmann::json::parse(Post(*client_, "/lud/fetchadplacements.php", ValidFields("/lud/fetchadplacements.php")));
  bool changed = false;
  for (const auto& p : placements["Data"]) changed |= p["Placement"] == "LevelComplete" && p["PlacementType"] == "CrossPromo";
  EXPECT_TRUE(changed) << placements.dump();
  EXPECT_EQ(placements["Data"].size(), 7u);
  EXPECT_NE(Post(*client_, "/tolvarads/scripts/fetchcpproject.php", ValidFields("/tolvarads/scripts/fetchcpproject.php")).find("DROP TABLE placements"),
            std::string::npos);
}

// A promotion text the game could not be sent (not UTF-8, a control character, too long) is
// refused, and the catalogue every player asks for stays whole.
TEST_F(AdminDashboard, RefusesTextsThatWouldBreakTheCatalogue) {
  auto [session, token] = Session();
  ASSERT_FALSE(session.empty());
  const httplib::Headers cookie{{"Cookie", session}};
  const std::string catalogue = "/tolvarads/scripts/fetchcpproject.php";
  const std::string before = Post(*client_, catalogue, ValidFields(catalogue));
  ASSERT_FALSE(GameSeesError(catalogue, before)) << before;
  for (const std::string& text : {std::string("caf\xe9"), std::string("half \xe2\x82"), std::string("over\xc0\xaflong"),
                                  std::string("nul\0inside", 11), std::string("bell\a"), std::string(1001, 'x')}) {
    auto res = client_->Post("/admin/promo", cookie,
                             httplib::Params{{"csrf", token}, {"project", "201"}, {"position", "0"}, {"message", text}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400) << testing::PrintToString(text.substr(0, 20));
    EXPECT_EQ(Post(*client_, catalogue, ValidFields(catalogue)), before) << testing::PrintToString(text.substr(0, 20));
  }
  auto accepted = client_->Post("/admin/promo", cookie,
                                httplib::Params{{"csrf", token}, {"project", "201"}, {"position", "0"},
                                                {"message", "Caf\xc3\xa9 \xe2\x82\xac 3, line one\nline two"}});
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->status, 303) << "UTF-8 and a line feed are fine";
  EXPECT_NE(Post(*client_, catalogue, ValidFields(catalogue)).find("Caf\xc3\xa9 \xe2\x82\xac 3"), std::string::npos);
}

// Both cookies are HttpOnly and SameSite=Strict, and Secure when a front that ends TLS says the
// request came over HTTPS.
TEST_F(AdminDashboard, CookiesCarryTheirFlags) {
  struct Case {
    const char* proto;
    bool secure;
  };
  for (const Case c : {Case{nullptr, false}, {"http", false}, {"https", true}, {"HTTPS", true}}) {
    httplib::Headers front;
    if (c.proto) front.emplace("X-Forwarded-Proto", c.proto);
    auto page = client_->Get("/admin/", front);
    ASSERT_TRUE(page);
    const std::string loginCookie = page->get_header_value("Set-Cookie");
    const std::string csrf = loginCookie.substr(loginCookie.find('=') + 1, loginCookie.find(';') - loginCookie.find('=') - 1);
    front.emplace("Cookie", "admin_login=" + csrf);
    auto signedIn = client_->Post("/admin/login", front,
                                  httplib::Params{{"csrf", csrf}, {"user", "maker"}, {"password", kAdminPassword}});
    ASSERT_TRUE(signedIn);
    ASSERT_EQ(signedIn->status, 303);
    for (const std::string& cookie : {loginCookie, signedIn->get_header_value("Set-Cookie")}) {
      EXPECT_NE(cookie.find("; HttpOnly"), std::string::npos) << cookie;
      EXPECT_NE(cookie.find("; SameSite=Strict"), std::string::npos) << cookie;
      EXPECT_EQ(cookie.find("; Secure") != std::string::npos, c.secure) << (c.proto ? c.proto : "none") << ": " << cookie;
    }
  }
}

// After five wrong passwords within a minute, even the right one is answered 429.
TEST_F(AdminDashboard, SlowsSignInsAfterFiveFailures) {
  const std::string csrf = LoginCsrf();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SignIn("wrong", csrf, csrf)->status, 401) << i;
  auto slowed = SignIn(kAdminPassword, csrf, csrf);
  EXPECT_EQ(slowed->status, 429);
  EXPECT_FALSE(slowed->get_header_value("Retry-After").empty());
}

class AdminDashboardRealHash : public AdminDashboard {
protected:
  int HashIterations() const override { return productserver::kPasswordIterations; }
};

// Wrong passwords sent side by side are bounded like ones sent in a row: the slow check runs
// for no more than five of them, the rest are answered 429.
TEST_F(AdminDashboardRealHash, BoundsSignInsSentSideBySide) {
  const std::string csrf = LoginCsrf();
  ASSERT_FALSE(csrf.empty());
  ExpectGuessesSideBySideBounded(16, [&](int) { return server_->Client(); }, csrf);
}

// The password is kept only as its slow hash; a hash of the right form but another password,
// or a malformed one, never verifies.
TEST(AdminPassword, OnlyTheRightPasswordVerifies) {
  const std::string stored = productserver::HashPassword("secret", 2000);
  EXPECT_EQ(stored.find("secret"), std::string::npos);
  EXPECT_TRUE(productserver::VerifyPassword("secret", stored));
  for (const std::string& bad : {std::string("secreT"), std::string(""), std::string("secret ")})
    EXPECT_FALSE(productserver::VerifyPassword(bad, stored)) << bad;
  for (const std::string& malformed : {std::string("pbkdf2-sha256$10$00$00"), std::string("md5$1$aa$bb"), std::string("")})
    EXPECT_FALSE(productserver::VerifyPassword("secret", malformed)) << malformed;
}

} // namespace
